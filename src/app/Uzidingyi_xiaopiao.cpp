/*
 * Editor for the custom delivery-slip template file in the program folder. A splitter shows the
 * raw template text on the left and, on the right, the HTML slip that the template produces from
 * the newest order. Each edit restarts a single-shot timer, and only its timeout re-parses the
 * text and redraws the preview. Saving writes the text back and closes the dialog; a failed write
 * shows the error and keeps the dialog open.
 */
#include "app/Uzidingyi_xiaopiao.h"

#include "printing/custom_report.h"
#include "printing/order_note.h"
#include "session/app_context.h"
#include "session/login_values.h"
#include "widgets/action.h"
#include "widgets/form_helpers.h"
#include "widgets/messages.h"

#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace ts {

TFzidingyi_xiaopiao::TFzidingyi_xiaopiao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFzidingyi_xiaopiao"));
    setWindowTitle(QStringLiteral("自定义小票"));
    // The path is fixed for the dialog's lifetime, and path() returns it.
    path_ = QDir(programDir()).filePath(QStringLiteral("自定义送水单.frf"));

    text_ = new QPlainTextEdit;
    text_->setObjectName(QStringLiteral("模板"));
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    preview_ = new QTextBrowser;
    preview_->setObjectName(QStringLiteral("预览"));
    auto* split = new QSplitter;
    split->addWidget(text_);
    split->addWidget(preview_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto* hint = new QLabel(QStringLiteral("左边是模板，右边是用最近一张订单显示的效果；以#开头的行是说明。"));
    hint->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(split, 1);
    layout->addLayout(buttonRow({{QStringLiteral("保存"), [this] { save(); }}, {QStringLiteral("取消"), [this] { reject(); }}}));
    resize(960, 640);

    // Redrawn once typing pauses, not on every key.
    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    pause_->setInterval(300);
    connect(pause_, &QTimer::timeout, this, &TFzidingyi_xiaopiao::showPreview);
    // Every textChanged restarts the single-shot timer, so showPreview runs only after 300 ms with
    // no typing; five keys typed 100 ms apart give one redraw, 300 ms after the last.
    connect(text_, &QPlainTextEdit::textChanged, pause_, qOverload<>(&QTimer::start));

    QString text;
    QString error;
    if (!printing::readReportTemplateText(path_, &text, &error))
        preview_->setPlainText(error);
    // setPlainText also emits textChanged, so besides the direct showPreview below, a second
    // redraw follows once the timer runs out.
    text_->setPlainText(text);
    showPreview();
}

void TFzidingyi_xiaopiao::showPreview()
{
    runAction(this, [&] {
        const printing::OrderNote note =
            printing::newestOrderNote(appDb(), printing::StationInfo::fromLogin(LoginValues::current()));
        // The template is parsed afresh from the editor on each redraw, so the preview follows the
        // text as it stands, saved or not.
        preview_->setHtml(printing::customReport(printing::parseReportTemplate(text_->toPlainText()), note).html);
        return Outcome::done();
    });
}

void TFzidingyi_xiaopiao::save()
{
    QString error;
    // On a failed write the dialog stays open with the unsaved text, so nothing typed is lost.
    if (!printing::saveReportTemplateText(path_, text_->toPlainText(), &error)) {
        Messages::instance().error(this, error);
        return;
    }
    Messages::instance().information(this, QStringLiteral("模板已保存"));
    accept();
}

} // namespace ts
