#pragma once
// Fixture databases for the tests: a scratch folder, and encrypted lesson databases written in
// it by the database writer from the project's schema (content/db/schema.txt) or a schema of the
// test's own, plus rows in the writer's text form (tools/dbwriter/README.md).

#include <string>
#include <string_view>

namespace dbfixture {

// The password the fixtures are written with unless a test says otherwise: the database
// password setting, so the program's own open finds them readable.
std::string FixturePassword();

// The text of content/db/schema.txt.
std::string ProjectSchemaText();

// A fresh folder under the temporary folder, removed with everything in it at destruction.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // Path() + "/" + name.
    std::string File(std::string_view name) const;

private:
    std::string m_path;
};

// Writes the database; false (with the writer's diagnostic) when the schema, the rows or the
// file are refused.
bool WriteDatabase(const std::string& path, std::string_view schemaText, std::string_view rowsText,
                   std::string_view password, std::string& diagnostic);

} // namespace dbfixture
