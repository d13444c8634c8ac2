// Recordsets over a fixture database: order, cursor, find, bookmarks, fields.

#include "platform/db/database.h"
#include "platform/db/error_codes.h"
#include "platform/db/password_setting.h"
#include "support/db/fixture_database.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Amount is REAL and the ids are INTEGER, which lets the tests tell the two numeric types apart.
// The rows below leave out some values on purpose to obtain nulls.
constexpr const char* kSchema = R"(
table Steps
    StepID INTEGER
    Sequence INTEGER
    Label TEXT
    Amount REAL
)";

// Stored in this order (rowid 1 to 6). Sequence 10 comes before 2 in the rows, so a text sort
// would put it between 1 and 2.
constexpr const char* kRows = R"(
table Steps
row StepID=5 Sequence=10 Label="ten" Amount=2.5
row StepID=3 Sequence=1 Label="one-a"
row StepID=7 Sequence=2 Label="two" Amount=-1
row StepID=4 Sequence=1 Label="one-b" Amount=1e3
row StepID=9 Label=null
row StepID=8 Sequence=1 Label="one-c"
)";

base::Code Code(db::ErrorCode code) {
    return static_cast<base::Code>(code);
}

// Opens one six-row database for each test and keeps it in a member, so the recordsets made by
// Query have an open database behind them. Integer and Walk turn rows into plain numbers for
// comparison.
class DbRecordset : public ::testing::Test {
protected:
    void SetUp() override {
        std::string diagnostic;
        ASSERT_TRUE(dbfixture::WriteDatabase(path, kSchema, kRows, "k", diagnostic)) << diagnostic;
        // The workspace is a temporary that is gone after this statement, so the opened database
        // must be usable without it.
        auto opened = db::Workspace().OpenDatabase(path, db::Access::Exclusive, db::ConnectStringFor("k"));
        ASSERT_TRUE(opened.Ok()) << opened.Error();
        database = std::move(*opened);
    }
    // A failure is recorded here but does not stop the calling test, since EXPECT does not return.
    // Callers therefore check the pointer with ASSERT_TRUE before they use it.
    std::unique_ptr<db::Recordset> Query(std::string_view text) {
        auto rows = database->OpenRecordset(text);
        EXPECT_TRUE(rows.Ok()) << rows.Error();
        return rows.Ok() ? std::move(*rows) : nullptr;
    }
    // Returns -999 for a failed read, a null or a value that is no integer. No fixture row holds
    // that number, so it stands out in a comparison instead of passing for data.
    static int64_t Integer(const db::Recordset& rows, std::string_view field) {
        auto value = rows.Stored(field);
        EXPECT_TRUE(value.Ok());
        return value.Ok() && std::holds_alternative<int64_t>(*value) ? std::get<int64_t>(*value) : -999;
    }
    // Collects from the current row onward and leaves the cursor at Eof, so a second walk over the
    // same recordset needs MoveFirst before it. The guard ends the loop after 100 rows if MoveNext
    // fails to advance.
    static std::vector<int64_t> Walk(db::Recordset& rows, std::string_view field) {
        std::vector<int64_t> values;
        for (int guard = 0; !rows.Eof() && guard < 100; ++guard) {
            values.push_back(Integer(rows, field));
            EXPECT_TRUE(rows.MoveNext().Ok());
        }
        return values;
    }

    dbfixture::ScratchFolder folder;
    std::string path = folder.File("steps.mdb");
    std::unique_ptr<db::Database> database;
};

TEST_F(DbRecordset, OrderSortsNumbersAsNumbersAndTiesKeepStoredOrder) {
    // The row with StepID 9 has no Sequence, and a null does not satisfy "> 0", so five of the six
    // rows remain.
    auto rows = Query("SELECT * FROM Steps  WHERE Sequence > 0 ORDER BY Sequence");
    ASSERT_TRUE(rows);
    EXPECT_EQ(Walk(*rows, "Sequence"), (std::vector<int64_t>{1, 1, 1, 2, 10}));
    ASSERT_TRUE(rows->MoveFirst().Ok());
    // The three rows with Sequence 1 were stored as StepID 3, 4, 8 and must keep that order; 7
    // (Sequence 2) and 5 (Sequence 10) follow.
    EXPECT_EQ(Walk(*rows, "StepID"), (std::vector<int64_t>{3, 4, 8, 7, 5}));

    // Without ORDER BY, stored order.
    auto all = Query("Steps");
    ASSERT_TRUE(all);
    EXPECT_EQ(Walk(*all, "StepID"), (std::vector<int64_t>{5, 3, 7, 4, 9, 8}));
}

// A sort that is not stable can still keep a handful of ties in order by chance, so this repeats
// the check with 600 rows in three groups of 200.
TEST_F(DbRecordset, ManyTiesKeepStoredOrder) {
    std::string rowsText = "table Steps\n";
    // StepID rises with stored order, so within one Sequence it must rise too: 0, 3, 6 up to 597
    // for Sequence 0, then 1, 4, 7 for Sequence 1.
    for (int i = 0; i < 600; ++i)
        rowsText += "row StepID=" + std::to_string(i) + " Sequence=" + std::to_string(i % 3) + "\n";
    const std::string bigPath = folder.File("ties.mdb");
    std::string diagnostic;
    ASSERT_TRUE(dbfixture::WriteDatabase(bigPath, kSchema, rowsText, "k", diagnostic)) << diagnostic;
    auto big = db::Workspace().OpenDatabase(bigPath, db::Access::Exclusive, db::ConnectStringFor("k"));
    ASSERT_TRUE(big.Ok());
    auto rows = (*big)->OpenRecordset("SELECT * FROM Steps ORDER BY Sequence");
    ASSERT_TRUE(rows.Ok());
    int64_t previousSequence = -1;
    int64_t previousId = -1;
    for (int guard = 0; !(*rows)->Eof() && guard < 1000; ++guard) {
        const int64_t sequence = Integer(**rows, "Sequence");
        const int64_t id = Integer(**rows, "StepID");
        ASSERT_GE(sequence, previousSequence);
        // Ids are compared only inside a group. At a group boundary they drop, for instance from
        // 597 to 1, and that is correct.
        if (sequence == previousSequence) {
            ASSERT_GT(id, previousId);
        }
        previousSequence = sequence;
        previousId = id;
        ASSERT_TRUE((*rows)->MoveNext().Ok());
    }
}

TEST_F(DbRecordset, EmptyResultIsAtEofAndBofAndRefusesEveryMove) {
    auto rows = Query("SELECT * FROM Steps  WHERE StepID = 1234");
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->Eof());
    EXPECT_TRUE(rows->Bof());
    EXPECT_EQ(rows->RecordCount(), 0);
    // Member function pointers let one loop check that each move reports NoCurrentRecord,
    // MoveFirst included.
    for (auto move : {&db::Recordset::MoveFirst, &db::Recordset::MoveNext, &db::Recordset::MovePrevious}) {
        base::Result<void> moved = ((*rows).*move)();
        ASSERT_FALSE(moved.Ok());
        EXPECT_EQ(moved.Error(), Code(db::ErrorCode::NoCurrentRecord));
    }
    auto field = rows->Value("StepID");
    ASSERT_FALSE(field.Ok());
    EXPECT_EQ(field.Error(), Code(db::ErrorCode::NoCurrentRecord));
    // Searching an empty result is no error: the call succeeds and reports the miss through
    // NoMatch, unlike the moves above.
    ASSERT_TRUE(rows->FindFirst("StepID = 5").Ok());
    EXPECT_TRUE(rows->NoMatch());
}

TEST_F(DbRecordset, CursorReachesEofAndBofAndComesBack) {
    // The matching rows are StepID 3, 4 and 8, in that order. The steps below go one place before
    // the first and one place past the last, then return from both ends.
    auto rows = Query("SELECT * FROM Steps  WHERE Sequence = 1");
    ASSERT_TRUE(rows);
    EXPECT_FALSE(rows->Bof());
    EXPECT_EQ(Integer(*rows, "StepID"), 3);
    // Stepping back from the first row succeeds once and lands before it, where Bof is true and no
    // field can be read. A second step back fails.
    ASSERT_TRUE(rows->MovePrevious().Ok());
    EXPECT_TRUE(rows->Bof());
    EXPECT_FALSE(rows->Eof());
    EXPECT_EQ(rows->Value("StepID").Error(), Code(db::ErrorCode::NoCurrentRecord));
    EXPECT_FALSE(rows->MovePrevious().Ok());
    ASSERT_TRUE(rows->MoveNext().Ok());
    EXPECT_EQ(Integer(*rows, "StepID"), 3);
    // These three moves go from StepID 3 to 4, to 8 and then past the end. Reaching Eof is a
    // success; only the move after it is an error.
    ASSERT_TRUE(rows->MoveNext().Ok());
    ASSERT_TRUE(rows->MoveNext().Ok());
    ASSERT_TRUE(rows->MoveNext().Ok());
    EXPECT_TRUE(rows->Eof());
    EXPECT_EQ(rows->MoveNext().Error(), Code(db::ErrorCode::NoCurrentRecord));
    // From past the end, one step back returns to the last row, StepID 8.
    ASSERT_TRUE(rows->MovePrevious().Ok());
    EXPECT_EQ(Integer(*rows, "StepID"), 8);
}

TEST_F(DbRecordset, FindFirstSearchesFromTheFirstRow) {
    auto rows = Query("Steps");
    ASSERT_TRUE(rows);
    ASSERT_TRUE(rows->FindFirst("StepID = 4").Ok());
    EXPECT_FALSE(rows->NoMatch());
    EXPECT_EQ(Integer(*rows, "Sequence"), 1);
    // From the last row the search still starts at the first: Sequence 1 is StepID 3.
    ASSERT_TRUE(rows->FindFirst("stepid=8").Ok());
    ASSERT_TRUE(rows->FindFirst("Sequence = 1").Ok());
    EXPECT_EQ(Integer(*rows, "StepID"), 3);
    // A real field matches its whole value; -1 matches.
    ASSERT_TRUE(rows->FindFirst("Amount = -1").Ok());
    EXPECT_EQ(Integer(*rows, "StepID"), 7);

    // No match: NoMatch, and the current row stays.
    ASSERT_TRUE(rows->FindFirst("StepID = 77").Ok());
    EXPECT_TRUE(rows->NoMatch());
    EXPECT_EQ(Integer(*rows, "StepID"), 7);
    // A null field matches nothing.
    ASSERT_TRUE(rows->FindFirst("Sequence = 0").Ok());
    EXPECT_TRUE(rows->NoMatch());
}

TEST_F(DbRecordset, FindFirstRefusesAnythingButNameEqualsInteger) {
    auto rows = Query("Steps");
    ASSERT_TRUE(rows);
    // The accepted form is one field name, an equals sign and a whole number that fits. The twenty
    // nines exceed the 64-bit range and must be refused instead of being wrapped or clamped.
    for (const char* criterion : {"StepID = 'x'", "StepID = 1 OR 1=1", "StepID > 1", "StepID =", "= 4",
                                  "StepID = 1.5", "StepID = 99999999999999999999", "Step ID = 1", ""}) {
        SCOPED_TRACE(criterion);
        base::Result<void> found = rows->FindFirst(criterion);
        ASSERT_FALSE(found.Ok());
        EXPECT_EQ(found.Error(), Code(db::ErrorCode::CriterionSyntax));
    }
    // A well-formed criterion with an unknown field gets its own code, so callers can tell it from
    // a syntax error.
    EXPECT_EQ(rows->FindFirst("Nothing = 1").Error(), Code(db::ErrorCode::FieldNotFound));
}

TEST_F(DbRecordset, BookmarksReturnToTheirRow) {
    auto rows = Query("Steps");
    ASSERT_TRUE(rows);
    // Two moves from the first row pass StepID 3 and reach StepID 7, the row that the bookmark
    // remembers.
    ASSERT_TRUE(rows->MoveNext().Ok());
    ASSERT_TRUE(rows->MoveNext().Ok());
    auto mark = rows->GetBookmark();
    ASSERT_TRUE(mark.Ok());
    ASSERT_TRUE(rows->MoveFirst().Ok());
    ASSERT_TRUE(rows->SetBookmark(*mark).Ok());
    EXPECT_EQ(Integer(*rows, "StepID"), 7);
    while (!rows->Eof())
        ASSERT_TRUE(rows->MoveNext().Ok());
    EXPECT_EQ(rows->GetBookmark().Error(), Code(db::ErrorCode::NoCurrentRecord));
    // The bookmark still works from past the end, where there is no current row and a new bookmark
    // cannot be taken.
    ASSERT_TRUE(rows->SetBookmark(*mark).Ok());
    EXPECT_EQ(Integer(*rows, "StepID"), 7);

    // A bookmark of another recordset, even over the same rows, is refused.
    auto other = Query("Steps");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->SetBookmark(*mark).Error(), Code(db::ErrorCode::InvalidBookmark));
    // The refused bookmark leaves the other recordset on its own first row, StepID 5.
    EXPECT_EQ(Integer(*other, "StepID"), 5);
}

TEST_F(DbRecordset, FieldsByNameInAnyCaseWithNullAndTypes) {
    auto rows = Query("Steps");
    ASSERT_TRUE(rows);
    for (const char* name : {"Label", "LABEL", "label", "lAbEl"}) {
        auto value = rows->Value(name);
        ASSERT_TRUE(value.Ok()) << name;
        EXPECT_EQ(value->Type(), com::VariantType::String);
        EXPECT_EQ(value->AsString(), "ten");
    }
    // Integer columns arrive as the 32-bit variant type I4 and real columns as R8, although Stored
    // hands out integers as int64_t.
    auto whole = rows->Value("sequence");
    ASSERT_TRUE(whole.Ok());
    EXPECT_EQ(whole->Type(), com::VariantType::I4);
    EXPECT_EQ(whole->AsI4(), 10);
    auto real = rows->Value("Amount");
    ASSERT_TRUE(real.Ok());
    EXPECT_EQ(real->Type(), com::VariantType::R8);
    EXPECT_DOUBLE_EQ(real->AsR8(), 2.5);

    // The second stored row, "one-a", was written without an Amount, so reading it succeeds and
    // yields a null.
    ASSERT_TRUE(rows->MoveNext().Ok());
    auto empty = rows->Value("Amount");
    ASSERT_TRUE(empty.Ok());
    EXPECT_TRUE(empty->IsNull());
    // Converting the null is the caller's failure.
    EXPECT_EQ(empty->ToI4().Error(), base::DISP_E_TYPEMISMATCH);
    EXPECT_EQ(rows->Value("Missing").Error(), Code(db::ErrorCode::FieldNotFound));
}

TEST_F(DbRecordset, ClosedRecordsetAnswersObjectClosed) {
    auto rows = Query("Steps");
    ASSERT_TRUE(rows);
    rows->Close();
    // A closed recordset still answers Eof with true, so a loop running until Eof ends; the other
    // calls here report ObjectClosed.
    EXPECT_TRUE(rows->Eof());
    EXPECT_EQ(rows->MoveFirst().Error(), Code(db::ErrorCode::ObjectClosed));
    EXPECT_EQ(rows->Value("StepID").Error(), Code(db::ErrorCode::ObjectClosed));
    EXPECT_EQ(rows->FindFirst("StepID = 5").Error(), Code(db::ErrorCode::ObjectClosed));
}

} // namespace
