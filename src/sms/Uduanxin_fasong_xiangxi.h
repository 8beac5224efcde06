#pragma once

#include "widgets/form_registry.h"

#include <optional>

class QComboBox;
class QLineEdit;

namespace ts {

class DataGrid;

// "短信平台发送详细情况": the outbox, what was sent with the gateway's answer
// and what still waits, searched by number and state; its rows deleted one
// by one or all that it lists.
class TFduanxin_fasong_xiangxi : public Form {
    Q_OBJECT
public:
    explicit TFduanxin_fasong_xiangxi(QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }

    void search();         // 查询
    void removeCurrent();  // 删除
    void removeAll();      // 全部删除

protected:
    void reload() override;

private:
    void list();

    QLineEdit* number_;
    QComboBox* state_;
    DataGrid* grid_;
    // What the list shows, as last searched: 全部删除 deletes that.
    QString listedNumber_;
    std::optional<bool> listedSent_;
};

} // namespace ts
