#pragma once

#include "storage/outcome.h"
#include "widgets/form_registry.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QTabWidget;

namespace ts {

// "数据初始化": whole groups of data cleared for a station that starts
// afresh ("一、删除数据"), and the entry of what it brings along: stock,
// empty buckets and IOUs still owed ("二、初始数据录入"). Both need the
// access code the dealer gives.
class Tshujv_chushihua : public Form {
    Q_OBJECT
public:
    explicit Tshujv_chushihua(QWidget* parent = nullptr);

    // What 清除数据 runs after the question and before anything is cleared:
    // a copy of the database to fall back on. A refusal stops the clearing
    // with its message. None by default.
    void setBackupStep(std::function<Outcome()> step) { backup_ = std::move(step); }

public slots:
    void clearData();  // 清除数据

protected:
    void reload() override;

private:
    void pageChosen(int page);

    QTabWidget* pages_;
    QLineEdit* code_;
    QCheckBox* customers_;
    QCheckBox* products_;
    QCheckBox* orders_;
    QCheckBox* business_;
    std::function<Outcome()> backup_;
};

} // namespace ts
