#pragma once

#include "widgets/form_registry.h"

#include <functional>

class QLineEdit;

namespace ts {

class DataGrid;

// "历史来电记录": the call history, searched by number, deleted call by call
// or all at once, and the recorded calls played.
class Tlaidian_jilu : public Form {
    Q_OBJECT
public:
    explicit Tlaidian_jilu(QWidget* parent = nullptr);

    // The player the board also uses; without one 播放录音 only checks that
    // the call was recorded.
    void setPlayer(std::function<void(const QString& file)> play, std::function<void()> stop);

    DataGrid* grid() const { return grid_; }

    void search();        // 查询
    void removeCurrent(); // 逐个删除
    void clearAll();      // 全部清空
    void playCurrent();   // 播放录音

protected:
    void reload() override;

private:
    QString caption() const;

    QLineEdit* phone_;
    DataGrid* grid_;
    std::function<void(const QString&)> play_;
    std::function<void()> stop_;
};

} // namespace ts
