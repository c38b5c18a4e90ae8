#include <QCoreApplication>
#include <QTextStream>

namespace {

const char *const usage = R"(Usage: pebblecast COMMAND [OPTIONS]

Sends files between computers on the same local network.

Commands:
  send --to HOST[:PORT] [--name NAME] PATH...
  receive [--dir DIR] [--yes] [--once] [--port PORT] [--name NAME]
  peers [--wait SECONDS] [--json] [--name NAME]
)";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << QString::fromUtf8(usage);
    return app.arguments().size() > 1 && app.arguments().at(1) == QLatin1String("--help") ? 0 : 2;
}
