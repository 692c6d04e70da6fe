#include "server_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace tarvik::server {

namespace {

[[noreturn]] void refuse(const QString &message)
{
    std::fprintf(stderr, "tarvik-server: %s\nTry 'tarvik-server --help'.\n", qPrintable(message));
    std::exit(2);
}

long long number(const QCommandLineParser &parser, const QString &name, long long low, long long high)
{
    bool ok = false;
    const long long value = parser.value(name).toLongLong(&ok);
    if (!ok || value < low || value > high)
        refuse(QStringLiteral("--%1 takes a whole number from %2 to %3").arg(name).arg(low).arg(high));
    return value;
}

DatabaseSettings databaseSettings(const QCommandLineParser &parser)
{
    if (!parser.isSet(QStringLiteral("database")))
        return DatabaseSettings::defaultFile();
    try {
        return DatabaseSettings::fromArgument(parser.value(QStringLiteral("database")));
    } catch (const std::invalid_argument &fault) {
        refuse(QString::fromUtf8(fault.what()));
    }
}

std::optional<DatabaseSettings> readDatabaseSettings(const QCommandLineParser &parser, const DatabaseSettings &primary)
{
    if (!parser.isSet(QStringLiteral("read-database")))
        return std::nullopt;
    const QString address = parser.value(QStringLiteral("read-database"));
    if (primary.kind != DatabaseSettings::Kind::PostgreSQL)
        refuse(QStringLiteral("--read-database needs --database with a postgresql:// address"));
    try {
        DatabaseSettings standby = DatabaseSettings::fromArgument(address);
        if (standby.kind == DatabaseSettings::Kind::PostgreSQL)
            return standby;
    } catch (const std::invalid_argument &) {
        // Refused below with what the option takes.
    }
    refuse(QStringLiteral("--read-database takes a hot standby's address: postgresql://user@host:port/name"));
}

// The one task the command line asks for beside serving.
void chooseTask(const QCommandLineParser &parser, ServerOptions &options)
{
    using Task = ServerOptions::Task;
    const std::pair<const char *, Task> tasks[] = {{"remove", Task::Remove},   {"export", Task::Export},
                                                   {"dump", Task::Dump},       {"review", Task::Review},
                                                   {"approve", Task::Approve}, {"refuse", Task::Refuse}};
    for (const auto &[name, task] : tasks) {
        if (!parser.isSet(QString::fromLatin1(name)))
            continue;
        if (options.task != Task::Serve)
            refuse(QStringLiteral("--remove, --export, --dump, --review, --approve and --refuse go alone"));
        options.task = task;
    }
    if (options.task == Task::Remove || options.task == Task::Approve || options.task == Task::Refuse) {
        const char *name = options.task == Task::Remove    ? "remove"
                           : options.task == Task::Approve ? "approve"
                                                           : "refuse";
        options.resultId = number(parser, QString::fromLatin1(name), 1, 2147483647);
    }
    if (options.task == Task::Export || options.task == Task::Dump)
        options.exportFile = parser.value(QString::fromLatin1(options.task == Task::Export ? "export" : "dump"));
    if (options.task == Task::Refuse && options.why.trimmed().isEmpty())
        refuse(QStringLiteral("--refuse needs --why with the reason"));
    // The reason is shown on pages and in replies, where a control byte could forge lines.
    if (std::any_of(options.why.begin(), options.why.end(),
                    [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }))
        refuse(QStringLiteral("--why takes text without control characters"));
}

} // namespace

ServerOptions parseServerOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The Tarvik result server: takes the results the benchmark submits over TCP (SUBMIT and GET\n"
                       "messages) and from the browser, keeps them in a database and shows them on web pages."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {QStringLiteral("address"), QStringLiteral("Address to serve on (default 0.0.0.0, every IPv4 address)."),
         QStringLiteral("address"), QStringLiteral("0.0.0.0")},
        {QStringLiteral("tcp-port"),
         QStringLiteral("Port of the benchmark's protocol (default 10210; 0: any free port)."), QStringLiteral("port"),
         QStringLiteral("10210")},
        {QStringLiteral("http-port"), QStringLiteral("Port of the web pages (default 10280; 0: any free port)."),
         QStringLiteral("port"), QStringLiteral("10280")},
        {QStringLiteral("database"),
         QStringLiteral("An SQLite file, or postgresql://user[:password]@host[:port]/name\n"
                        "(default: results.sqlite in the server's data folder)."),
         QStringLiteral("file-or-address")},
        {QStringLiteral("read-database"),
         QStringLiteral("A hot standby of the PostgreSQL --database, postgresql://user@host:port/name,\n"
                        "from which the leaderboard and result pages are read."),
         QStringLiteral("address")},
        {QStringLiteral("quiet-time"),
         QStringLiteral("Milliseconds without a byte that end a SUBMIT whose last field is complete (default 250)."),
         QStringLiteral("ms"), QStringLiteral("250")},
        {QStringLiteral("connection-time-limit"),
         QStringLiteral("Milliseconds a client has to send its whole message or request and to get\n"
                        "its answer (default 10000)."),
         QStringLiteral("ms"), QStringLiteral("10000")},
        {QStringLiteral("max-message-size"), QStringLiteral("Largest message in bytes (default 65536)."),
         QStringLiteral("bytes"), QStringLiteral("65536")},
        {QStringLiteral("max-connections"), QStringLiteral("Open TCP connections at most (default 256)."),
         QStringLiteral("count"), QStringLiteral("256")},
        {QStringLiteral("max-http-connections"), QStringLiteral("Open HTTP connections at most (default 1024)."),
         QStringLiteral("count"), QStringLiteral("1024")},
        {QStringLiteral("max-connections-per-address"),
         QStringLiteral("Open connections from one address at most, on each side (default 32)."),
         QStringLiteral("count"), QStringLiteral("32")},
        {QStringLiteral("http-threads"), QStringLiteral("Pages read from the database at once (default 16)."),
         QStringLiteral("count"), QStringLiteral("16")},
        {QStringLiteral("page-cache-ms"),
         QStringLiteral("Milliseconds the leaderboard is answered from one render (default 1000; 0: none)."),
         QStringLiteral("ms"), QStringLiteral("1000")},
        {QStringLiteral("max-submissions-per-minute"),
         QStringLiteral("Submissions one address may send a minute (default 30)."), QStringLiteral("count"),
         QStringLiteral("30")},
        {QStringLiteral("web-address"),
         QStringLiteral("The address people reach the web pages at, for the management addresses in\n"
                        "replies (default http://<this machine's name>:<HTTP port>)."),
         QStringLiteral("url")},
        {QStringLiteral("remove"), QStringLiteral("Remove the result with this id from the database and end."),
         QStringLiteral("id")},
        {QStringLiteral("review"), QStringLiteral("List the results held for review and end.")},
        {QStringLiteral("approve"), QStringLiteral("Accept the result with this id and end."), QStringLiteral("id")},
        {QStringLiteral("refuse"), QStringLiteral("Refuse the result with this id (with --why) and end."),
         QStringLiteral("id")},
        {QStringLiteral("why"), QStringLiteral("Why a result is refused or approved, for the audit log."),
         QStringLiteral("text")},
        {QStringLiteral("export"), QStringLiteral("Write every result to this file as JSON and end."),
         QStringLiteral("file")},
        {QStringLiteral("dump"),
         QStringLiteral("Write every accepted, listed result to this file as gzip-compressed JSON and end."),
         QStringLiteral("file")},
        {QStringLiteral("offer-dump"),
         QStringLiteral("Offer this file, as the last --dump wrote it, at /dump.json.gz."), QStringLiteral("file")},
    });
    parser.process(arguments);
    if (!parser.positionalArguments().isEmpty())
        refuse(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));

    ServerOptions options;
    options.address = parser.value(QStringLiteral("address"));
    options.tcpPort = static_cast<int>(number(parser, QStringLiteral("tcp-port"), 0, 65535));
    options.httpPort = static_cast<int>(number(parser, QStringLiteral("http-port"), 0, 65535));
    options.database = databaseSettings(parser);
    options.readDatabase = readDatabaseSettings(parser, options.database);
    ServerLimits &limits = options.limits;
    limits.quietTime = std::chrono::milliseconds(number(parser, QStringLiteral("quiet-time"), 1, 60000));
    limits.connectionTimeLimit =
        std::chrono::milliseconds(number(parser, QStringLiteral("connection-time-limit"), 100, 3600000));
    limits.maxMessageBytes = static_cast<int>(number(parser, QStringLiteral("max-message-size"), 64, 16 << 20));
    limits.maxConnections = static_cast<int>(number(parser, QStringLiteral("max-connections"), 1, 100000));
    limits.maxWebConnections = static_cast<int>(number(parser, QStringLiteral("max-http-connections"), 1, 100000));
    limits.maxConnectionsPerAddress =
        static_cast<int>(number(parser, QStringLiteral("max-connections-per-address"), 1, 100000));
    limits.httpThreads = static_cast<int>(number(parser, QStringLiteral("http-threads"), 1, 1024));
    limits.pageCacheTime = std::chrono::milliseconds(number(parser, QStringLiteral("page-cache-ms"), 0, 3600000));
    limits.submissionsPerMinute =
        static_cast<int>(number(parser, QStringLiteral("max-submissions-per-minute"), 1, 1000000));
    options.webAddress = parser.value(QStringLiteral("web-address"));
    options.offeredDump = parser.value(QStringLiteral("offer-dump"));
    options.why = parser.value(QStringLiteral("why"));
    chooseTask(parser, options);
    return options;
}

} // namespace tarvik::server
