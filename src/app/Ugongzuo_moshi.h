#pragma once

#include "widgets/form_registry.h"

class QLineEdit;
class QRadioButton;

namespace ts {

// "工作模式": this PC holds the database (单机或服务器) or uses the one of
// another PC (工作站). Takes effect at the next start.
class TFgongzuo_moshi : public Form {
    Q_OBJECT
public:
    explicit TFgongzuo_moshi(QWidget* parent = nullptr);

public slots:
    void save();  // 保存

protected:
    void reload() override;

private:
    QRadioButton* server_;
    QRadioButton* workstation_;
    QLineEdit* folder_;
};

} // namespace ts
