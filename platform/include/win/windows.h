// The platform's declarations, in one include.
#pragma once

#include "win/dos.h"
#include "win/font.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/metafile.h"
#include "win/mmsystem.h"
#include "win/print.h"
#include "win/user.h"
#include "win/wintypes.h"
