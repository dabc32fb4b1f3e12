// The one place the GL headers are included from.
#pragma once

#include <GLES3/gl3.h>
