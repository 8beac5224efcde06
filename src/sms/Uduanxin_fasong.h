#pragma once

#include "widgets/form_registry.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace ts {

class DataGrid;

// "短信发送": a message written to customers picked from the customer list
// (or to any numbers typed), queued now or for a time; the station's sender
// sends it. It stays open beside the main window.
class TFduanxin_fasong : public Form {
    Q_OBJECT
public:
    explicit TFduanxin_fasong(QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }

    void search();      // 查询
    void addCurrent();  // ">" and a double click
    void addAll();      // ">>"
    void send();        // 发送
    void clearBoxes();  // 清空

protected:
    void reload() override;

private:
    void addNumbers(const QStringList& numbers);

    QComboBox* field_;
    QLineEdit* text_;
    DataGrid* grid_;
    QPlainTextEdit* numbers_;
    QPlainTextEdit* content_;
    QRadioButton* now_;
    QRadioButton* later_;
    QLineEdit* at_;
};

} // namespace ts
