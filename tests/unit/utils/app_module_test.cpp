// The modules of the application: a module's library is found in the folder of libapp.so and
// loaded once; a missing one is an error that names it and says why.
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "core/utils/app_exception.h"
#include "core/utils/app_module.h"
#include "services/workbook_writer.h"

TEST(AppModule, IsFoundBesideTheApplicationLibraryAndLoadedOnce)
{
    EXPECT_EQ(QFileInfo(AppModule::folder()).canonicalFilePath(), QFileInfo(QUILLORA_DATA_DIR).canonicalFilePath());
    const WorkbookWriterModule& writer = AppModule::get<WorkbookWriterModule>();
    ASSERT_NE(writer.writeSheet, nullptr);
    EXPECT_EQ(&AppModule::get<WorkbookWriterModule>(), &writer) << "the same table every time";
    bool given = false;
    const QByteArray book = writer.writeSheet(QStringLiteral("Stock"), [&given](WorkbookRow& row) {
        if (given) return false;
        row = {QStringLiteral("Soap"), 12.0};
        given = true;
        return true;
    });
    EXPECT_TRUE(book.startsWith("PK")) << "a zipped workbook";
}

TEST(AppModule, AMissingModuleNamesItselfAndTheReason)
{
    try {
        AppModule::table("no_such_module");
        FAIL() << "a missing module loaded";
    } catch (const AppException& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("A part of Quillora could not be loaded (no_such_module): ")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("libapp_no_such_module.so"))) << e.message().toStdString();
    }
    EXPECT_THROW(AppModule::table("no_such_module"), AppException) << "and again on the next call, not a stale answer";
}
