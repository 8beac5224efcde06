#pragma once

#include "widgets/form_registry.h"

class QLineEdit;
class QRadioButton;

namespace ts {

// "系统信息设置": what printouts say of the station, the stock warning, the
// commission method and print preview, and the delivery-slip template.
class TFshuizhan_xinxi : public Form {
    Q_OBJECT
public:
    explicit TFshuizhan_xinxi(QWidget* parent = nullptr);

public slots:
    void saveInfo();        // 确定
    void saveCommission();  // 保存提成设置
    void savePreview();     // 保存设置
    void editSlip();        // 自定义小票

protected:
    void reload() override;

private:
    QLineEdit* name_;
    QLineEdit* phone_;
    QLineEdit* slogan_;
    QRadioButton* warn_;
    QRadioButton* noWarn_;
    QRadioButton* byProduct_;
    QRadioButton* byDistrict_;
    QRadioButton* byType_;
    QRadioButton* preview_;
    QRadioButton* noPreview_;
};

} // namespace ts
