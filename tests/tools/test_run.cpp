// The setup and the cleanup of one ctest run:
//
//   ts_test_run prepare   writes the template databases the run's tests copy
//   ts_test_run finish    drops them and every database the tests made

#include "support/test_db.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const QString op = a.value(1);
    QString error;
    bool ok = false;
    if (op == QLatin1String("prepare") && a.size() == 2) {
        ok = ts::test::prepareRun(&error);
    } else if (op == QLatin1String("finish") && a.size() == 2) {
        ok = ts::test::finishRun(&error);
    } else {
        std::fprintf(stderr, "usage: ts_test_run prepare|finish\n");
        return 2;
    }
    if (!ok)
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
    return ok ? 0 : 1;
}
