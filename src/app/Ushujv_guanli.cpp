/*
 * Backs up the application's database, or restores it from a backup, from a window that enables
 * one button at a time through setUse. backup and restore ask for a file in startFolder, filtered
 * by engine (.db for SQLite, .dump otherwise). They then call backupTo or restoreFrom, which build
 * a maintenance::Source from appDb() and run the maintenance call through runBeside, on a worker
 * thread under a progress dialog. backupFirst makes the same backup with no dialog, under a
 * timestamped name, for callers to run before irreversible work. After a restore,
 * maintenance::upgrade is run, and any steps it skipped are listed to the operator.
 */
#include "app/Ushujv_guanli.h"

#include "session/app_context.h"
#include "storage/backup.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Runs `work` on a thread of its own while the window shows its progress and
// lets the operator cancel; the window's event loop keeps running, so the
// program never freezes over a big file or a slow server.
maintenance::Written runBeside(QWidget* parent, const QString& text,
                               const std::function<maintenance::Written(const maintenance::Progress&)>& work)
{
    // The worker thread writes the two counts and reads cancel, while the GUI timer does the
    // reverse. They are atomics because both threads run at once.
    std::atomic<qint64> done{0}, total{0};
    std::atomic<bool> cancel{false};
    maintenance::Written result;
    // A range of 0 to 0 shows a busy bar until the worker reports a total.
    QProgressDialog progress(text, str("取消"), 0, 0, parent);
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the work lasts longer than 300 ms.
    progress.setMinimumDuration(300);
    QEventLoop loop;
    // The thread's lambda captures these locals by reference. That holds only because this
    // function waits for the thread before it returns.
    QThread* thread = QThread::create([&] {
        // Returning false from the progress callback is how the work learns it was cancelled.
        result = work([&](qint64 d, qint64 t) {
            done = d;
            total = t;
            return !cancel.load();
        });
    });
    // The local loop keeps dispatching events (the timer, the dialog) until the worker finishes.
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &progress, [&] {
        // Page counts can pass what a progress bar holds: show per mille.
        const qint64 t = total.load();
        // The bar counts in thousandths of the total. For example, done 500000 of total 1000000
        // gives 500000*1000/1000000 = 500. A total of 0 keeps the busy bar.
        progress.setMaximum(t > 0 ? 1000 : 0);
        progress.setValue(t > 0 ? int(done.load() * 1000 / t) : 0);
        // Cancelling is polled on each 100 ms tick and passed on through the atomic flag.
        if (progress.wasCanceled())
            cancel = true;
    });
    tick.start(100);
    thread->start();
    // The loop returns once the thread has finished. wait() makes sure it has fully ended before
    // it is deleted and before result is read.
    loop.exec();
    thread->wait();
    delete thread;
    // reset() hides the dialog now rather than leaving it until the function returns.
    progress.reset();
    return result;
}

} // namespace

Tshujv_guanli::Tshujv_guanli(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Tshujv_guanli"));
    setWindowTitle(str("数据管理"));
    auto* notice = new QLabel(str("该操作是将数据库进行备份和恢复\n执行前一定要确认，以避免造成不必要的损失"));
    notice->setObjectName(QStringLiteral("notice"));
    notice->setStyleSheet(QStringLiteral("color: red;"));
    backup_ = makeButton(str("备份"), [this] { backup(); }, this);
    restore_ = makeButton(str("恢复"), [this] { restore(); }, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notice);
    auto* buttons = buttonRow({});
    buttons->addWidget(backup_);
    buttons->addWidget(restore_);
    buttons->addWidget(makeButton(str("退出"), [this] { reject(); }, this));
    layout->addLayout(buttons);
    // A freshly built window is in backup mode until the opener says otherwise.
    setUse(Use::Backup);
}

void Tshujv_guanli::setUse(Use use)
{
    backup_->setEnabled(use == Use::Backup);
    restore_->setEnabled(use == Use::Restore);
}

QString Tshujv_guanli::startFolder() const
{
    // For SQLite this is the folder that holds the database file. For other engines it is the
    // program folder.
    if (appDb().engine() == Engine::Sqlite)
        return QFileInfo(appDb().target().file).absolutePath();
    return programDir();
}

void Tshujv_guanli::backup()
{
    const bool sqlite = appDb().engine() == Engine::Sqlite;
    const QString chosen = QFileDialog::getSaveFileName(
        this, str("选择备份路径和文件名"), startFolder(),
        sqlite ? str("数据库文件 (*.db)") : str("PostgreSQL 备份文件 (*.dump)"), nullptr,
        // The name is made free by the program itself: never asked to overwrite.
        QFileDialog::DontConfirmOverwrite);
    // An empty name means the dialog was cancelled, so nothing is done.
    if (!chosen.isEmpty())
        backupTo(chosen);
}

bool Tshujv_guanli::backupTo(const QString& chosen)
{
    const maintenance::Source source = maintenance::sourceOf(appDb());
    const maintenance::Written w = runBeside(this, str("正在备份数据……"), [&](const maintenance::Progress& p) {
        return maintenance::backup(source, chosen, p);
    });
    if (!w.outcome) {
        Messages::instance().error(this, w.outcome.message);
        return false;
    }
    // The message shows w.file, the file maintenance::backup reports it wrote, not the name typed
    // in the dialog.
    Messages::instance().information(this, w.outcome.message + QLatin1Char('\n') + w.file);
    return true;
}

Outcome Tshujv_guanli::backupFirst(QWidget* parent, const QString& tag)
{
    const maintenance::Source source = maintenance::sourceOf(appDb());
    // This uses the same folder rule as startFolder, applied to the source's own target.
    const QString folder = source.target.engine == Engine::Sqlite ? QFileInfo(source.target.file).absolutePath()
                                                                   : programDir();
    // The name is tongshui-, the tag, a dash, then local time as yyyyMMdd-HHmmss. No extension is
    // added here.
    const QString chosen = QDir(folder).filePath(QStringLiteral("tongshui-%1-%2")
                                                     .arg(tag, QDateTime::currentDateTime().toString(
                                                                   QStringLiteral("yyyyMMdd-HHmmss"))));
    const maintenance::Written w = runBeside(parent, str("正在备份数据……"), [&](const maintenance::Progress& p) {
        return maintenance::backup(source, chosen, p);
    });
    // A failed backup hands its message to the caller, who decides whether to go on.
    if (!w.outcome)
        return Outcome::refused(w.outcome.message);
    Messages::instance().information(parent, str("数据已先备份到：") + w.file);
    return Outcome::done();
}

void Tshujv_guanli::restore()
{
    const bool sqlite = appDb().engine() == Engine::Sqlite;
    const QString file = QFileDialog::getOpenFileName(
        this, str("选择备份文件"), startFolder(),
        sqlite ? str("数据库文件 (*.db)") : str("PostgreSQL 备份文件 (*.dump)"));
    if (!file.isEmpty())
        restoreFrom(file);
}

bool Tshujv_guanli::restoreFrom(const QString& file)
{
    // The button is disabled while the restore runs and enabled again afterwards, whatever the
    // result.
    restore_->setEnabled(false);
    const maintenance::Source source = maintenance::sourceOf(appDb());
    const maintenance::Written w = runBeside(this, str("正在恢复数据……"), [&](const maintenance::Progress& p) {
        return maintenance::restore(source, file, p);
    });
    restore_->setEnabled(true);
    if (!w.outcome) {
        Messages::instance().error(this, w.outcome.message);
        return false;
    }
    // A backup of an earlier build is brought up to this one's tables.
    QStringList skipped;
    // The return value of restoreFrom follows this upgrade step. The summary below is shown even
    // when the upgrade fails.
    const bool upgraded = runAction(this, [&] { skipped = maintenance::upgrade(appDb()); });
    // Here w.file is the copy of the data as it stood before the restore.
    QString text = w.outcome.message + QLatin1Char('\n') + str("恢复前的数据已保存为：") + w.file;
    // Each skipped upgrade step is shown on a line of its own.
    if (!skipped.isEmpty())
        text += QLatin1Char('\n') + str("数据库结构升级时跳过：") + skipped.join(QLatin1Char('\n'));
    Messages::instance().information(this, text);
    return upgraded;
}

} // namespace ts
