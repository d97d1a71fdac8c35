// The back-end objects whose calls no screen built so far makes: their
// constants and signals only. A screen that calls one moves it into a file
// of its own, as the other objects have.
#pragma once

#include "qmlbackobject.h"
