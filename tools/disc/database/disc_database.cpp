/*
 * Writes the lesson database so that equal rows lead to equal random bytes. The rows are flattened
 * into a fingerprint, the fingerprint seeds a RepeatableRandom, and the database writer runs while
 * that object is alive. The order matters: the random source must be replaced before the writer
 * draws from it, and it is put back when the function returns.
 */
#include "tools/disc/database/disc_database.h"

#include "tools/disc/database/repeatable_random.h"

#include "platform/base/hresult.h"
#include "platform/db/password_setting.h"

#include <cstring>
#include <variant>

namespace disc {
namespace {

// The closing zero marks where a text ends; without it "ab" then "c" would give the same bytes as
// "a" then "bc".
void Append(std::vector<uint8_t>& bytes, std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

// Every table, column and value in order: what the database's random stream is seeded from.
std::vector<uint8_t> RowsFingerprint(const DiscContent& content) {
    std::vector<uint8_t> bytes;
    for (const dbwriter::TableRows& table : content.tables) {
        Append(bytes, table.table);
        for (const dbwriter::Row& row : table.rows) {
            for (const auto& [column, value] : row.cells) {
                Append(bytes, column);
                // A letter before each value keeps the types apart: the whole number 1 gives "i1"
                // and the text "1" gives "t1". A value of none of the three types gives just "n".
                if (const int64_t* whole = std::get_if<int64_t>(&value))
                    Append(bytes, "i" + std::to_string(*whole));
                else if (const double* real = std::get_if<double>(&value)) {
                    // A real goes in as its raw bytes, so no digits are lost to decimal rounding.
                    uint8_t raw[sizeof(double)];
                    std::memcpy(raw, real, sizeof raw);
                    bytes.push_back('r');
                    bytes.insert(bytes.end(), raw, raw + sizeof raw);
                } else if (const std::string* text = std::get_if<std::string>(&value))
                    Append(bytes, "t" + *text);
                else
                    Append(bytes, "n");
            }
            bytes.push_back('\n');
        }
    }
    return bytes;
}

} // namespace

base::Result<void> WriteDiscDatabase(const std::string& path, const DiscContent& content,
                                     std::string& diagnostic) {
    const std::vector<uint8_t> fingerprint = RowsFingerprint(content);
    RepeatableRandom random(fingerprint);
    // Refuses before the writer starts, rather than leave a file that would differ from build to
    // build.
    if (!random.Active()) {
        diagnostic = "the database's random source cannot be fixed, so the build would not repeat";
        return base::Failure{base::E_FAIL};
    }
    std::string password = db::DatabasePassword();
    base::Result<void> written =
        dbwriter::WriteDatabase(path, content.schema, content.tables, password, diagnostic);
    std::fill(password.begin(), password.end(), '\0');
    return written;
}

} // namespace disc
