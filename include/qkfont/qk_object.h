// Common base of the kit's drawable objects; it carries nothing yet, so a
// derived object costs no more than its own fields.
#pragma once

class qkObject {
  public:
    qkObject() {}
};
