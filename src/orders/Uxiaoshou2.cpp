#include "orders/Uxiaoshou2.h"

#include "customers/customer_picker.h"
#include "session/clock.h"
#include "storage/dates.h"
#include "storage/db.h"
#include "widgets/action.h"
#include "widgets/application.h"
#include "widgets/data_grid.h"
#include "widgets/messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace ts {

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The windows open now, in the order they were opened. Pointers that clear
// themselves: a window freed by any path is never found again.
QList<QPointer<Txiaoshou2>>& windows()
{
    static QList<QPointer<Txiaoshou2>> list;
    return list;
}

const QString kNotFound = str("没有找到该客户信息，自动识别为新客户，如果您认为是老客户，请重新选择");

} // namespace

QString Txiaoshou2::windowName(const QString& number)
{
    return QStringLiteral("a") + number.toLower();
}

QList<Txiaoshou2*> Txiaoshou2::openWindows()
{
    QList<Txiaoshou2*> open;
    for (const QPointer<Txiaoshou2>& w : std::as_const(windows()))
        if (w)
            open.append(w.data());
    return open;
}

void Txiaoshou2::closeAll()
{
    for (Txiaoshou2* w : openWindows()) {
        w->reject();
        delete w;
    }
    windows().clear();
}

Txiaoshou2* Txiaoshou2::find(const QString& number)
{
    const QString name = windowName(number);
    for (Txiaoshou2* w : openWindows())
        if (w->objectName().toLower() == name)
            return w;
    return nullptr;
}

Txiaoshou2* Txiaoshou2::open(const QString& number, Opening how)
{
    if (how != Opening::Quick) {
        if (Txiaoshou2* w = find(number)) {
            if (how == Opening::Recording)
                return nullptr;
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            w->raise();
            w->activateWindow();
            return w;
        }
    }
    const QList<Txiaoshou2*> before = openWindows();
    auto* w = new Txiaoshou2(number);
    windows().append(w);
    if (!before.isEmpty())
        w->cascadeFrom(before.last());
    w->phone_->setText(number);
    w->setWindowTitle(str("订水：") + number);
    w->setRecordingFile(QString());
    w->setWindowState(Qt::WindowNoState);
    w->opening_ = true;
    w->show();
    w->raise();
    w->activateWindow();
    w->search(CustomerField::Telephone);
    if (how != Opening::Quick)
        w->logCall();
    w->opening_ = false;
    // Told once the opening is over: a box the operator leaves up must not
    // hold back the next caller's window.
    if (!w->pendingNotice_.isEmpty())
        QTimer::singleShot(0, w, [w] { Messages::instance().information(w, std::exchange(w->pendingNotice_, QString())); });
    return w;
}

Txiaoshou2::Txiaoshou2(const QString& number)
    : Txiaoshou(Kind::Automatic, nullptr)
{
    setObjectName(windowName(number));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Several callers are served side by side: no window keeps the others,
    // or the board, from being used.
    setWindowModality(Qt::NonModal);
    // The call window names its confirmation 确定 where the manual form says 订水.
    confirm_->setText(str("确定(&S)"));
    confirm_->setObjectName(str("确定"));

    callTime_ = new QLabel(this);
    callTime_->setObjectName(str("来电时间"));
    recording_ = new QLabel(this);
    recording_->setObjectName(str("录音文件"));
    auto* call = new QHBoxLayout;
    call->addWidget(new QLabel(str("来电时间："), this));
    call->addWidget(callTime_);
    call->addSpacing(24);
    call->addWidget(new QLabel(str("录音文件："), this));
    call->addWidget(recording_, 1);
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->insertLayout(0, call);

    auto* page = new QWidget(this);
    addresses_ = new DataGrid(page);
    addresses_->setObjectName(str("该客户对应对个地址"));
    addresses_->setColumns({str("联系地址"), str("客户姓名"), QStringLiteral("id")});
    addresses_->setColumnHidden(QStringLiteral("id"));
    auto* pl = new QVBoxLayout(page);
    pl->addWidget(addresses_);
    addressPage_ = pages_->addTab(page, str("该客户对应对个地址"));
    connect(addresses_, &DataGrid::rowDoubleClicked, this, &Txiaoshou2::matchChosen);
}

Txiaoshou2::~Txiaoshou2() = default;

void Txiaoshou2::cascadeFrom(const QWidget* last)
{
    // Each new caller's window steps down and right from the last one, so
    // that none hides another whole. A window as wide as the screen steps
    // down only; at the bottom it starts again from the top.
    const QPoint step(32, 32);
    const QScreen* screen = last->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize size = frameGeometry().size().expandedTo(sizeHint());
    QPoint at = last->frameGeometry().topLeft() + step;
    if (at.x() + size.width() > room.right())
        at.setX(room.left());
    if (at.y() + size.height() / 2 > room.bottom())
        at.setY(room.top());
    move(at);
}

void Txiaoshou2::setRecordingFile(const QString& file)
{
    recordingFile_ = file;
    recording_->setText(file);
}

QString Txiaoshou2::callTime() const
{
    return callTime_->text();
}

void Txiaoshou2::reload()
{
    callAt_ = clock::now();
    callTime_->setText(dbDateTime(callAt_));
    addresses_->closeData();
    Txiaoshou::reload();
}

void Txiaoshou2::logCall()
{
    // The row is the one this window updates when it closes, found again by
    // the id its insert returned: two calls in the same second stay apart.
    runAction(this, [this] {
        callRow_ = entry().logCall(phone_->text(), callAt_, name_->currentText(),
                                   id_->text(), address_->text());
    });
}

void Txiaoshou2::search(CustomerField field)
{
    const QString typed = typedIn(field);
    if (typed.isEmpty()) {
        pickCustomer(field, typed);
        return;
    }
    Rows found;
    if (!runAction(this, [&] { found = entry().matches(field, typed); }))
        return;
    if (found.isEmpty()) {
        becomeNewCustomer();
        if (field != CustomerField::Telephone)
            Messages::instance().information(this, kNotFound);
        return;
    }
    if (found.size() == 1) {
        showCustomer(found.value(0, QStringLiteral("id")).toLongLong());
        return;
    }
    if (field == CustomerField::Name) {
        Messages::instance().information(this, str("找到的客户数量不唯一！！"));
        pickCustomer(field, typed);
        return;
    }
    // A number shared by a household or an office, or a manual code given
    // twice: the operator chooses; taking the first would put the order on
    // whoever happens to be older.
    showMatches(found);
    notice(field == CustomerField::Telephone ? str("该电话对应多个联系地址，请在右方手工选择一个地址")
                                             : str("该手工编码对应多个客户，请在右方手工选择一个客户"));
}

void Txiaoshou2::notice(const QString& message)
{
    if (opening_)
        pendingNotice_ = message;
    else
        Messages::instance().information(this, message);
}

void Txiaoshou2::showMatches(const Rows& rows)
{
    addresses_->load(rows);
    pages_->setCurrentIndex(addressPage_);
}

void Txiaoshou2::matchChosen(int row)
{
    if (row < 0)
        return;
    showCustomer(addresses_->value(row, QStringLiteral("id")).toLongLong());
}

void Txiaoshou2::pickCustomer(CustomerField field, const QString& typed)
{
    // The list answers the window that asked, and nobody once that window
    // has gone.
    QPointer<Txiaoshou2> self(this);
    CustomerPicker::instance().receive(kPickMode, [self](const PickedCustomer& c) {
        if (self)
            self->showCustomer(c.id());
    });
    Txiaoshou::pickCustomer(field, typed);
}

void Txiaoshou2::done(int r)
{
    Txiaoshou::done(r);
    windows().removeAll(QPointer<Txiaoshou2>(this));
    windows().removeAll(QPointer<Txiaoshou2>());
    deleteLater();
}

} // namespace ts
