/*
 * Builds the standard inputs and buttons of the program's forms, each with an object name taken
 * from its caption (without the accelerator) or from the name given, and adds small layout and
 * window helpers. reloadKeepingRow works with DataGrid: it runs the caller's reload, then finds
 * the row by key through the grid itself. execOver lends the caller as parent for the length of
 * exec() and calls fitToScreen before showing. The only state shared between calls is the compiled
 * pattern in withoutAccelerator.
 */
#include "widgets/form_helpers.h"

#include "widgets/data_grid.h"
#include "session/clock.h"
#include "widgets/messages.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QDialog>
#include <QDoubleValidator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>

namespace ts {

namespace {

// "订水(&S)" → "订水", "&O确定" → "O确定" minus the marker: the caption as read.
QString withoutAccelerator(const QString& caption)
{
    // Compiled once; it matches only a parenthesised one-character marker at the very end, so
    // "订水(&S)" loses "(&S)", and any other '&' is then removed, leaving "O确定" from "&O确定".
    static const QRegularExpression marked(QStringLiteral("\\(&.\\)$"));
    return QString(caption).remove(marked).remove(QLatin1Char('&'));
}

} // namespace

QPushButton* makeButton(const QString& caption, std::function<void()> onClick, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(withoutAccelerator(caption));
    b->setAutoDefault(false);
    if (onClick)
        QObject::connect(b, &QPushButton::clicked, b, std::move(onClick));
    return b;
}

QLineEdit* makeLineEdit(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QLineEdit* makeReadOnlyLineEdit(const QString& name, QWidget* parent)
{
    QLineEdit* e = makeLineEdit(name, parent);
    e->setReadOnly(true);
    return e;
}

QComboBox* makeComboBox(const QString& name, QWidget* parent, bool editable)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // An empty box still shows a few characters, so it reads as an input.
    c->setMinimumContentsLength(6);
    return c;
}

QCheckBox* makeCheckBox(const QString& caption, QWidget* parent)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(withoutAccelerator(caption));
    return c;
}

QDateEdit* makeDateEdit(const QString& name, QWidget* parent)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

void fitWidthTo(QWidget* input, const QString& sample)
{
    // Room for the frame and the text margins besides the text itself.
    const int text = input->fontMetrics().horizontalAdvance(sample);
    // A larger minimum set earlier is kept. Example: a sample 100 pixels wide gives 124 unless the
    // minimum was already 150.
    input->setMinimumWidth(std::max(input->minimumWidth(), text + 24));
}

void addPeriod(QHBoxLayout* row, QCheckBox* box, QDateEdit* from, QDateEdit* to)
{
    from->setDate(clock::today());
    to->setDate(clock::today());
    row->addWidget(box);
    row->addWidget(from);
    // The label is parented to the box's parent, the widget the row's other inputs belong to.
    row->addWidget(new QLabel(QStringLiteral("到"), box->parentWidget()));
    row->addWidget(to);
}

void setChoices(QComboBox* box, const QStringList& choices, const QString& keep)
{
    box->clear();
    box->addItems(choices);
    // findText gives -1 when keep is not a choice, and index -1 leaves the box with no current
    // item.
    box->setCurrentIndex(box->findText(keep));
    if (box->isEditable())
        box->setEditText(keep);
}

QValidator* moneyValidator(QObject* parent)
{
    auto* v = new QDoubleValidator(parent);
    // Four decimals matches the ten-thousandth of a yuan. Standard notation refuses exponent forms
    // such as "1e3".
    v->setDecimals(4);
    v->setNotation(QDoubleValidator::StandardNotation);
    return v;
}

QBoxLayout* buttonRow(std::initializer_list<ButtonSpec> buttons, Qt::Orientation orientation)
{
    // The stretch goes before the buttons when horizontal (pushing them right) and after them when
    // vertical (pushing them up). The buttons get their parent once the layout is installed on a
    // widget.
    auto* row = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (orientation == Qt::Horizontal)
        row->addStretch();
    for (const auto& [caption, onClick] : buttons)
        row->addWidget(makeButton(caption, onClick));
    if (orientation == Qt::Vertical)
        row->addStretch();
    return row;
}

void reloadKeepingRow(DataGrid* grid, const std::function<void()>& reload, const QString& keyField,
                      const QVariant& key, int fallbackRow)
{
    reload();
    // rowCount may wait for a count still on its way, so the clamp below sees the whole list.
    const int rows = grid->rowCount();
    if (rows == 0)
        return;
    // Example: fallbackRow 10 on a 4-row list gives row 3, and -1 gives row 0.
    int row = std::clamp(fallbackRow, 0, rows - 1);
    // The grid finds the row itself: a long list is not read page by page.
    if (!keyField.isEmpty() && key.isValid() && !key.isNull()) {
        if (const int found = grid->findRow(keyField, key); found >= 0)
            row = found;
    }
    grid->setCurrentRow(row);
}

int execOver(QDialog* form, QWidget* caller)
{
    // Asked for again while it is already open over another window: a
    // second exec would nest inside the first.
    if (form->isVisible() && form->isModal()) {
        form->raise();
        form->activateWindow();
        return QDialog::Rejected;
    }
    // The original parent is restored after exec(), even when it is null.
    QWidget* home = form->parentWidget();
    if (caller && home != caller)
        form->setParent(caller, form->windowFlags() | Qt::Dialog);
    fitToScreen(form);
    // Modal to the window it was opened over, not to the whole program: a
    // telephone call that rings meanwhile opens a window the operator can
    // take the order in.
    form->setWindowModality(form->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    const int result = form->exec();
    if (form->parentWidget() != home)
        form->setParent(home, form->windowFlags() | Qt::Dialog);
    return result;
}

bool openWithDesktop(QWidget* parent, const QUrl& url, const QString& noProgram)
{
    // A missing local file gets its own message, with native separators, before the desktop is
    // asked to open it.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        Messages::instance().error(parent, QStringLiteral("找不到文件“%1”！！").arg(QDir::toNativeSeparators(url.toLocalFile())));
        return false;
    }
    if (QDesktopServices::openUrl(url))
        return true;
    if (!noProgram.isEmpty()) {
        Messages::instance().error(parent, noProgram);
        return false;
    }
    const QString what = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    Messages::instance().error(parent, QStringLiteral("没有能打开“%1”的程序，请先安装相应的软件！！").arg(what));
    return false;
}

void fitToScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // The frame and title bar of the window system come on top of the size.
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // Example: room 1920×1040 with a 30-pixel title bar gives at most 1912×1002.
    const QSize most(room.width() - 8, room.height() - titleBar - 8);
    if (window->width() > most.width() || window->height() > most.height())
        window->resize(window->size().boundedTo(most));
    QPoint at = window->pos();
    // The max keeps the upper bound at or above the lower one when the window is wider than the
    // room, so clamp gets a valid range and pins the window to the left edge.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - window->width())));
    // The title bar's height is kept clear at the bottom as well.
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - window->height() - titleBar)));
    if (at != window->pos())
        window->move(at);
}

QList<qint64> checkedIds(const QTreeWidget* list)
{
    QList<qint64> ids;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        // Only fully ticked lines count. A partly checked line is left out.
        if (item->checkState(0) == Qt::Checked)
            ids << item->data(0, Qt::UserRole).toLongLong();
    }
    return ids;
}

} // namespace ts
