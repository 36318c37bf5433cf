/*
 * Reads a height grid from JSON into a plain record, checks it, and only then builds the asset
 * around it. A failed check sets the error and returns null, so a grid of the wrong size never
 * gets out.
 */
#include "engine/physics/TerrainData.h"

namespace engine {

namespace {
struct TerrainRecord {
    int columns = 0;
    int rows = 0;
    glm::vec2 cellSize{1.0f, 1.0f};
    std::vector<float> heights;
    template <class V>
    void Visit(V& v) {
        v("columns", columns);
        v("rows", rows);
        v("cellSize", cellSize);
        v("heights", heights);
    }
};
}  // namespace

std::shared_ptr<Asset> TerrainData::Load(const std::string&, const Json& json, std::string& error) {
    TerrainRecord r;
    if (!ReadStrict(json, r, error)) return nullptr;
    // In 64 bits: columns times rows of two ints overflows an int.
    if (r.columns < 2 || r.rows < 2 ||
        static_cast<std::int64_t>(r.heights.size()) != std::int64_t{r.columns} * std::int64_t{r.rows}) {
        // With 3 columns and 2 rows, exactly 6 heights pass.
        error = "a terrain needs at least 2 columns and 2 rows and one height for each";
        return nullptr;
    }
    // Written as a negated test so that NaN, which compares false, is rejected too.
    if (!(r.cellSize.x > 0.0f && r.cellSize.y > 0.0f)) {
        error = "\"cellSize\" must be above 0 both ways";
        return nullptr;
    }
    auto t = std::make_shared<TerrainData>();
    auto data = std::make_shared<HeightFieldData>();
    data->columns = r.columns;
    data->rows = r.rows;
    data->cellSize = r.cellSize;
    data->heights = std::move(r.heights);
    t->data = std::move(data);
    return t;
}

}  // namespace engine
