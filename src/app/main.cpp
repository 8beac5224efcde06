/*
 * Program entry point. Command-line options are handled first under a console-only application
 * object. Then the GUI application starts, picks the station folder, reads the branding, and shows
 * a welcome window while the database is opened and upgraded. The login dialog follows: a
 * successful login builds the main window, registers the forms, wires the caller-ID receivers and
 * applies rights, while rejecting the login quits. On exit the main window, the form registry and
 * the shared database pointer are torn down in that order.
 */
#include "app/Uhuanying.h"
#include "app/Ulogin.h"
#include "app/Umain.h"
#include "app/Uwiring.h"
#include "session/app_context.h"
#include "app/startup.h"
#include "app/Ucall_wiring.h"
#include "orders/Uxiaoshou2.h"
#include "session/login_settings.h"
#include "session/login_values.h"
#include "session/station_folder.h"
#include "storage/settings_files.h"
#include "storage/time_zone.h"
#include "widgets/application.h"
#include "widgets/form_registry.h"
#include "widgets/messages.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <memory>

namespace {

// Converts through the local 8-bit encoding so the console can print the Chinese messages.
void printErr(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

const char* kUsage =
    "用法: tongshui [选项]\n"
    "  --database <文件 | postgresql://用户@主机:端口/库名>  使用指定的数据库\n"
    "  --create-database <文件 | postgresql://...>           新建数据库后退出\n"
    "  --simulated-caller-id <文件>                          用模拟的来电盒，文件每行\"线路 号码\"，每秒一行\n"
    "  --help                                                显示本帮助\n"
    "  --version                                             显示版本\n";

// Handles the options that need no window. Returns -1 to go on starting
// the program, else the exit code.
int runCommandLine(const QStringList& args, std::optional<ts::DbTarget>* database)
{
    // Options are read in order after the program name, and the first one that ends the run
    // decides the exit code; with `--database a.db --help`, the database target is parsed and then
    // help is printed with exit code 0.
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QStringLiteral("--help") || a == QStringLiteral("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == QStringLiteral("--version")) {
            std::printf("tongshui %s\n", TONGSHUI_VERSION);
            return 0;
        }
        if (a == QStringLiteral("--simulated-caller-id")) {
            // A value option given as the last argument has nothing to consume; exit code 2 marks
            // a usage error, as it does for unknown options.
            if (i + 1 >= args.size()) {
                printErr(QStringLiteral("%1 需要一个文件名").arg(a));
                return 2;
            }
            // The pre-increment consumes the file name, so the loop does not read it as an option.
            ts::setSimulatedCallerIdScript(args.at(++i));
            continue;
        }
        if (a == QStringLiteral("--create-database") || a == QStringLiteral("--database")) {
            if (i + 1 >= args.size()) {
                printErr(QStringLiteral("%1 需要一个数据库文件名或 postgresql:// 地址").arg(a));
                return 2;
            }
            QString error;
            const auto target = ts::DbTarget::parse(args.at(++i), &error);
            if (!target) {
                printErr(error);
                return 2;
            }
            // --database only records the target and lets start-up go on; a later --database
            // replaces an earlier one.
            if (a == QStringLiteral("--database")) {
                *database = target;
                continue;
            }
            // --create-database creates the database and exits without opening any window.
            auto db = ts::Db::create(*target, &error);
            if (!db) {
                printErr(QStringLiteral("不能新建数据库：%1").arg(error));
                return 1;
            }
            std::printf("%s\n", QStringLiteral("已新建数据库：%1").arg(target->display()).toLocal8Bit().constData());
            return 0;
        }
        printErr(QStringLiteral("未知的选项：%1").arg(a));
        std::fputs(kUsage, stderr);
        return 2;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    ts::pinLocalTimeZone();
    std::optional<ts::DbTarget> database;
    {
        // Options that only touch files or a server must work without a screen.
        QCoreApplication cli(argc, argv);
        // The console application is destroyed at the closing brace, before ts::Application is
        // built, since Qt allows only one application object at a time.
        const int code = runCommandLine(QCoreApplication::arguments(), &database);
        if (code >= 0)
            return code;
    }

    ts::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rivodaz"));
    // Hiding the login dialog after a successful login therefore does not end the program; the
    // rejected connection below quits instead.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!app.installQtTranslation())
        printErr(QStringLiteral("找不到Qt的中文翻译，标准按钮和文件对话框将显示英文"));
    const QString installDir = QCoreApplication::applicationDirPath();
    QString folderProblem;
    // stationFolder is given the install folder, whether that folder is writable, and a tongshui
    // folder under the user's data location. A problem it reports is printed but does not stop the
    // start.
    const QString programDir =
        ts::stationFolder(installDir, QFileInfo(installDir).isWritable(),
                          QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tongshui"),
                          &folderProblem);
    if (!folderProblem.isEmpty())
        printErr(folderProblem);
    ts::setProgramDir(programDir);

    // The branding comes from a file, not the database, so the welcome
    // window can be up while the database is opened and brought up to date,
    // the slow part of a start.
    ts::LoginValues& lv = ts::LoginValues::current();
    QString problem;
    ts::readBranding(programDir, lv, &problem);
    // Any short name other than the default one gets an application name built from it.
    if (lv.companyShortName != QStringLiteral("澄源"))
        QApplication::setApplicationName(lv.companyShortName + QStringLiteral("rivodaz2010"));
    auto welcome = std::make_unique<ts::Thuanying>(programDir);
    welcome->showWhileWorking();

    // The welcome window is already on screen while this call opens and upgrades the database;
    // upgrade statements that failed were skipped and are only printed.
    ts::OpenedDatabase opened = ts::openProgramDatabase(programDir, QDir::currentPath(), database);
    for (const QString& f : opened.upgradeFailures)
        printErr(QStringLiteral("数据库升级语句未能执行，已跳过：%1").arg(f));
    // Without a database there is nothing to log into. The welcome window is closed before the
    // message box appears, and the program exits with 1.
    if (!opened.db) {
        welcome.reset();
        printErr(opened.detail);
        // An unreadable moshi.ini is the operator's to mend: name it.
        if (opened.settingsProblem.isEmpty())
            ts::Messages::instance().errorWithDetail(nullptr, ts::kConnectFailed, opened.detail);
        else
            ts::Messages::instance().error(nullptr, opened.settingsProblem);
        return 1;
    }
    ts::setAppDb(opened.db.get());
    // Problems with the settings and the branding are shown only once the database is open, hiding
    // the welcome window first so it does not cover the message box.
    for (const QString& p : {opened.settingsProblem, problem}) {
        if (!p.isEmpty()) {
            welcome->hide();
            ts::Messages::instance().error(nullptr, p);
        }
    }

    ts::Tlogin login;
    welcome->closeWhenSeen(1500);
    welcome.reset();

    std::unique_ptr<ts::Tmain> mainWindow;
    // The main window is built only on a successful login. Should loggedIn fire again, the
    // assignment destroys the previous window.
    QObject::connect(&login, &ts::Tlogin::loggedIn, [&] {
        mainWindow = std::make_unique<ts::Tmain>();
        ts::wireForms(*mainWindow);
        // Every ringing number, from whichever box the login chose, opens
        // (or brings forward) the order window of that number.
        ts::wireCallReceivers(*mainWindow, lv, [](const QString& number) {
            ts::Txiaoshou2::open(number, ts::Txiaoshou2::Opening::Call);
        });
        mainWindow->applyRights(lv);
        mainWindow->show();
        login.hide();
    });
    login.show();
    QObject::connect(&login, &QDialog::rejected, &app, &QCoreApplication::quit);
    const int code = app.exec();
    // Teardown runs in the reverse of set-up: the main window, then the form registry, then the
    // shared database pointer. opened.db still owns the database until main returns.
    mainWindow.reset();
    ts::FormRegistry::instance().clear();
    ts::setAppDb(nullptr);
    return code;
}
