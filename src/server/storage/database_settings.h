#pragma once

#include <QString>

namespace tarvik::server {

// Where the results live: an SQLite file, or a PostgreSQL database given as
// "postgresql://user[:password]@host[:port]/name".
struct DatabaseSettings {
    enum class Kind { SQLite, PostgreSQL };

    Kind kind = Kind::SQLite;
    QString sqliteFile;
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString name;

    // From the --database argument: a postgresql:// address, else a file
    // name. Throws std::invalid_argument for an address it cannot read.
    static DatabaseSettings fromArgument(const QString &argument);
    // The SQLite file in the server's data folder, which is created.
    static DatabaseSettings defaultFile();

    // For the log: the file, or the address without its password.
    QString description() const;
};

} // namespace tarvik::server
