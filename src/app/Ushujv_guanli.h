#pragma once

#include "storage/outcome.h"
#include "widgets/form_registry.h"

class QPushButton;

namespace ts {

// "数据管理": a backup of the database, or a backup put back in its place.
// The main window opens it for one of the two: 数据备份 enables 备份 only,
// 数据恢复 恢复 only.
class Tshujv_guanli : public Form {
    Q_OBJECT
public:
    explicit Tshujv_guanli(QWidget* parent = nullptr);

    enum class Use { Backup, Restore };
    void setUse(Use use);

    // After the file dialog: the chosen name (备份) or file (恢复). The work
    // runs beside the window with a progress box; true when it was done.
    bool backupTo(const QString& chosen);
    bool restoreFrom(const QString& file);

    // A backup made by the program before work that cannot be undone (数据初始化):
    // "tongshui-<tag>-yyyyMMdd-HHmmss" beside the database (SQLite) or in
    // the program folder (PostgreSQL), with progress over `parent`; the
    // operator is told where it went. Refused when the copy failed.
    static Outcome backupFirst(QWidget* parent, const QString& tag);

public slots:
    void backup();   // 备份
    void restore();  // 恢复

private:
    // The folder the file dialogs open in: the database's for SQLite, the
    // program's otherwise.
    QString startFolder() const;

    QPushButton* backup_;
    QPushButton* restore_;
};

} // namespace ts
