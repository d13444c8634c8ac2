/*
 * Keeps one process-wide table from class identifier to creator function, filled at first use with
 * the runtime's own classes. Adding, removing and looking up all take the table's mutex.
 */
#include "platform/com/stock_classes.h"

#include "platform/com/control/stock_pages.h"
#include "platform/com/hosting.h"
#include "platform/com/stock_font.h"

#include <map>
#include <mutex>

namespace com {
namespace {

// The classes the runtime provides itself.
std::map<Clsid, ObjectFactory> RuntimeClasses() {
    return {
        {kClsidStockFont, CreateStockFont},
        {kStockColorPageClsid, CreateStockColourPage},
        {kStockFontPageClsid, CreateStockFontPage},
    };
}

struct StockTable {
    std::mutex mutex;
    std::map<Clsid, ObjectFactory> creators = RuntimeClasses();
};

// Built on the first call, so static initialisers elsewhere may already register classes.
StockTable& Table() {
    static StockTable table;
    return table;
}

} // namespace

void AddStockClass(const Clsid& clsid, ObjectFactory creator) {
    StockTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.creators[clsid] = std::move(creator);
}

void RemoveStockClass(const Clsid& clsid) {
    StockTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.creators.erase(clsid);
    // A fresh runtime list supplies the original creator, even if AddStockClass had replaced it.
    for (auto& [runtimeClass, creator] : RuntimeClasses())
        if (runtimeClass == clsid)
            table.creators[clsid] = creator;
}

base::Result<ComPtr<IUnknown>> CreateStockObject(const Clsid& clsid) {
    // The creator is copied out and called after the lock is released, so it may use this table
    // itself; std::mutex must not be locked twice by one thread.
    ObjectFactory creator;
    {
        StockTable& table = Table();
        std::lock_guard lock(table.mutex);
        auto found = table.creators.find(clsid);
        if (found == table.creators.end())
            return base::Failure{base::REGDB_E_CLASSNOTREG};
        creator = found->second;
    }
    return creator(clsid);
}

} // namespace com
