// The database writer: schema and row texts, type checks, and the project schema.

#include "platform/db/database.h"
#include "platform/db/password_setting.h"
#include "support/db/fixture_database.h"
#include "tools/dbwriter/database_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(DbWriterSchema, ProjectSchemaHoldsEveryTableTheReadersQuery) {
    std::string diagnostic;
    auto schema = dbwriter::ParseSchema(dbfixture::ProjectSchemaText(), diagnostic);
    ASSERT_TRUE(schema.Ok()) << diagnostic;
    // One table of the schema with its column names. The order of the columns is not checked, only
    // their presence and number.
    struct Expected {
        const char* table;
        std::vector<const char*> columns;
    };
    const Expected expected[] = {
        {"System", {"TextFieldName", "TextFieldValue", "NumericFieldName", "NumericFieldValue"}},
        {"Attract", {"ShowTime", "GraphicID", "WipeInType", "WipeInSpeed"}},
        {"AudioWAVClips", {"AudioWAVID", "InTime", "OutTime"}},
        {"AudioWAVs", {"AudioWAVID", "FileName"}},
        {"Graphics", {"GraphicID", "KavroLibGroupName", "KavroLibObjectName"}},
        {"TextRTFs", {"TextRTFID", "KavroLibGroupName", "KavroLibObjectName"}},
        {"VideoClips", {"VideoClipID", "VideoID", "InTime", "OutTime"}},
        {"Videos", {"VideoID", "FileName"}},
        {"Tips", {"TipID", "Sequence", "AssetType", "AssetID", "VideoOverlayGraphicID"}},
        {"Supplies", {"SupplyID", "Sequence", "AssetID", "FrameInsertIndex"}},
        {"Patterns", {"PatternID", "Sequence", "AssetID", "FrameInsertIndex"}},
        {"Lessons", {"LessonID", "FirstLessonSegmentID", "NextLessonID"}},
        {"LessonSegments",
         {"LessonSegmentID", "KavroLibGroupName", "BackgroundGraphicID", "HeadingGraphicID",
          "VideoScrollBackgroundGraphicID", "VideoScrollThumbGraphicID", "RCScrollBackgroundGraphicID",
          "RCScrollThumbGraphicID", "FirstRepeatContinueID", "NextLessonSegmentID"}},
        {"RepeatContinues",
         {"RepeatContinueID", "Name", "Title", "LessonID", "LessonSegmentID", "PreviousRepeatContinueID",
          "NextRepeatContinueID", "VideoClipID"}},
        {"VideoEvents", {"VideoEventID", "Name", "VideoClipID", "EventTime", "EventType", "EventID"}},
        {"GraphicLinks", {"GraphicLinkID", "VideoClipID", "GraphicID"}},
        {"GraphicOverlays", {"GraphicOverlayID", "GraphicID", "x", "y", "HelpContextID"}},
        {"Helps", {"HelpID", "TextRTFID", "Left", "Top", "Width", "Height"}},
    };
    // Equal counts together with the lookups below make this an exact match: a table or column
    // added to the schema must be added to this list as well, or the test fails.
    EXPECT_EQ(schema->tables.size(), std::size(expected));
    for (const Expected& table : expected) {
        SCOPED_TRACE(table.table);
        // The lookup returns null for an unknown table, so the assertion must come before the
        // columns are touched.
        const dbwriter::Table* found = schema->FindTable(table.table);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->columns.size(), table.columns.size());
        for (const char* column : table.columns)
            EXPECT_NE(found->FindColumn(column), nullptr) << column;
    }
    // Times are doubles, ids whole numbers, names text.
    EXPECT_EQ(schema->FindTable("VideoEvents")->FindColumn("EventTime")->type, dbwriter::ColumnType::Real);
    EXPECT_EQ(schema->FindTable("VideoEvents")->FindColumn("EventID")->type, dbwriter::ColumnType::Integer);
    EXPECT_EQ(schema->FindTable("Videos")->FindColumn("FileName")->type, dbwriter::ColumnType::Text);
}

TEST(DbWriterSchema, RefusesMalformedSchemasWithTheLine) {
    struct Case {
        const char* text;
        const char* diagnosticStart;
    };
    const Case cases[] = {
        {"  Id INTEGER\n", "line 1:"},
        {"table T\n  Id INTEGER\n  Id TEXT\n", "line 3:"},
        {"table T\n  Id NUMBER\n", "line 2:"},
        {"table T\n  Id INTEGER extra\n", "line 2:"},
        {"table T\n  Id INTEGER\ntable t\n  X TEXT\n", "line 3:"},
        {"table Bad-Name\n  Id INTEGER\n", "line 1:"},
        {"table Empty\n", "table Empty"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        std::string diagnostic;
        EXPECT_FALSE(dbwriter::ParseSchema(row.text, diagnostic).Ok());
        // rfind with position 0 can match only at the start, so this tests for a prefix and leaves
        // the rest of the message free to change.
        EXPECT_EQ(diagnostic.rfind(row.diagnosticStart, 0), 0u) << diagnostic;
    }
}

TEST(DbWriterRows, ValuesEscapesAndNulls) {
    std::string diagnostic;
    auto schema = dbwriter::ParseSchema("table T\n  I INTEGER\n  R REAL\n  S TEXT\n", diagnostic);
    ASSERT_TRUE(schema.Ok());
    auto rows = dbwriter::ParseRows("# comment\ntable T\nrow I=-12 R=2.5 S=\"a \\\"b\\\" \\\\ \\t\"\n"
                                    "row S=\"\" I=null\nrow\n",
                                    *schema, diagnostic);
    ASSERT_TRUE(rows.Ok()) << diagnostic;
    ASSERT_EQ(rows->size(), 1u);
    const auto& table = (*rows)[0];
    ASSERT_EQ(table.rows.size(), 3u);
    // Cells keep the order in which the row names them, not the order of the schema. In the second
    // row S comes first, so cells[0] is S and cells[1] is I.
    EXPECT_EQ(std::get<int64_t>(table.rows[0].cells[0].second), -12);
    EXPECT_DOUBLE_EQ(std::get<double>(table.rows[0].cells[1].second), 2.5);
    EXPECT_EQ(std::get<std::string>(table.rows[0].cells[2].second), "a \"b\" \\ \t");
    EXPECT_EQ(std::get<std::string>(table.rows[1].cells[0].second), "");
    // An explicit null still produces a cell that holds null, whereas a column left out produces
    // no cell, as the bare row below shows.
    EXPECT_TRUE(db::IsNull(table.rows[1].cells[1].second));
    EXPECT_TRUE(table.rows[2].cells.empty());

    // Each text breaks one rule: a row before its table, an unknown column, trailing characters
    // after a number, an unclosed string, an unknown escape, a missing value, an unknown table,
    // and a number that is not finite.
    for (const char* bad :
         {"row I=1\n", "table T\nrow Q=1\n", "table T\nrow I=1x\n", "table T\nrow S=\"open\n",
          "table T\nrow S=\"a\\q\"\n", "table T\nrow I\n", "table U\n", "table T\nrow I=inf\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(dbwriter::ParseRows(bad, *schema, diagnostic).Ok());
        EXPECT_EQ(diagnostic.rfind("line ", 0), 0u) << diagnostic;
    }
}

TEST(DbWriterDatabase, TypeMismatchesLeaveNoFile) {
    dbfixture::ScratchFolder folder;
    const std::string path = folder.File("out.mdb");
    const char* schema = "table T\n  I INTEGER\n  R REAL\n  S TEXT\n";
    for (const char* rows : {"table T\nrow I=2.5\n", "table T\nrow I=\"7\"\n", "table T\nrow S=3\n",
                             "table T\nrow R=\"x\"\n", "table T\nrow I=1 i=2\n"}) {
        SCOPED_TRACE(rows);
        std::string diagnostic;
        EXPECT_FALSE(dbfixture::WriteDatabase(path, schema, rows, "k", diagnostic));
        EXPECT_FALSE(diagnostic.empty());
        EXPECT_FALSE(std::filesystem::exists(path));
        // The .partial file must be gone too, so a failed write leaves neither a finished nor a
        // half-made database behind.
        EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
    }
}

TEST(DbWriterDatabase, WritesTypedRowsInOrderAndReplacesAnOldFile) {
    dbfixture::ScratchFolder folder;
    const std::string path = folder.File("out.mdb");
    const char* schema = "table T\n  I INTEGER\n  R REAL\n  S TEXT\n";
    std::string diagnostic;
    ASSERT_TRUE(dbfixture::WriteDatabase(path, schema, "table T\nrow I=1\n", "k", diagnostic)) << diagnostic;
    // The second write goes to the same path. The count of 2 further down proves that the old row
    // with I=1 was replaced and not kept beside the new ones.
    ASSERT_TRUE(
        dbfixture::WriteDatabase(path, schema, "table T\nrow I=3 R=4\nrow S=\"x\"\n", "k", diagnostic))
        << diagnostic;
    auto database = db::Workspace().OpenDatabase(path, db::Access::Exclusive, db::ConnectStringFor("k"));
    ASSERT_TRUE(database.Ok());
    auto rows = (*database)->OpenRecordset("T");
    ASSERT_TRUE(rows.Ok());
    ASSERT_EQ((*rows)->RecordCount(), 2);
    EXPECT_EQ(std::get<int64_t>(*(*rows)->Stored("I")), 3);
    // A whole number in a real column is stored as a real.
    EXPECT_DOUBLE_EQ(std::get<double>(*(*rows)->Stored("R")), 4.0);
    // The first row did not mention S, so the column is stored as null and not as an empty string.
    EXPECT_TRUE(db::IsNull(*(*rows)->Stored("S")));
    // The rows come back in the order they were written, so the next one is the row that sets only
    // S.
    ASSERT_TRUE((*rows)->MoveNext().Ok());
    EXPECT_EQ(std::get<std::string>(*(*rows)->Stored("S")), "x");
}

} // namespace
