#pragma once

#include <QDialog>

class QPlainTextEdit;
class QTextBrowser;
class QTimer;

namespace ts {

// "自定义小票": the delivery-slip template 自定义送水单.frf edited as the text
// it is, beside the slip it makes of the newest order, so the station sees
// each change before it prints with it.
class TFzidingyi_xiaopiao : public QDialog {
    Q_OBJECT
public:
    explicit TFzidingyi_xiaopiao(QWidget* parent = nullptr);

    QString path() const { return path_; }

public slots:
    void save();  // 保存

private:
    void showPreview();

    QString path_;
    QPlainTextEdit* text_;
    QTextBrowser* preview_;
    QTimer* pause_;
};

} // namespace ts
