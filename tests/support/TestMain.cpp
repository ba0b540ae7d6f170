// Every test executable runs inside one QApplication (headless under CTest).
#include <QApplication>
#include <gtest/gtest.h>

#include "core/GuardedApplication.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As in the program: an error a handler lets through shows its box, which a test
    // that did not expect it reports as an unexpected message box.
    GuardedApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Varneth32-tests"));
    QApplication::setApplicationName(QStringLiteral("Varneth32-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
