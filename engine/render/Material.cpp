/*
 * Reads or writes the tint under the data name "color".
 */
#include "engine/render/Material.h"

#include "engine/data/FieldVisitor.h"

namespace engine {

void Material::Fields(FieldVisitor& v) { v("color", color); }

}  // namespace engine
