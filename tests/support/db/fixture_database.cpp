/*
 * Makes encrypted test databases from schema and row texts, inside a scratch folder that lives as
 * long as its object.
 */
#include "support/db/fixture_database.h"

#include "platform/db/password_setting.h"
#include "tools/dbwriter/database_writer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace dbfixture {

std::string FixturePassword() {
    return db::DatabasePassword();
}

// A file that cannot be opened gives an empty text, not an error.
std::string ProjectSchemaText() {
    std::ifstream file(TAVELIN_DB_SCHEMA_FILE, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

ScratchFolder::ScratchFolder() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    // Without a usable temporary folder, /tmp is the base.
    if (error)
        base = "/tmp";
    std::string pattern = (base / "tavelin-db-XXXXXX").string();
    // mkdtemp creates the folder and replaces the six X's in the buffer itself, so the path is
    // taken from `pattern` afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch folder");
    m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

std::string ScratchFolder::File(std::string_view name) const {
    return m_path + "/" + std::string(name);
}

bool WriteDatabase(const std::string& path, std::string_view schemaText, std::string_view rowsText,
                   std::string_view password, std::string& diagnostic) {
    // The schema comes first because the rows are parsed against it; either failure returns before
    // the writer is called.
    base::Result<dbwriter::Schema> schema = dbwriter::ParseSchema(schemaText, diagnostic);
    if (!schema)
        return false;
    base::Result<std::vector<dbwriter::TableRows>> rows = dbwriter::ParseRows(rowsText, *schema, diagnostic);
    if (!rows)
        return false;
    return dbwriter::WriteDatabase(path, *schema, *rows, password, diagnostic).Ok();
}

} // namespace dbfixture
