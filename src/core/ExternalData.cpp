#include "core/ExternalData.h"

void ExternalData::Load(const std::function<void()>& done) {
  if (done) done();
}
