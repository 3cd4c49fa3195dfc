// The platform's declarations, in one include.
#pragma once

#include "win/wintypes.h"
#include "win/kernel.h"
#include "win/dos.h"
#include "win/mmsystem.h"
#include "win/gdi.h"
#include "win/font.h"
#include "win/metafile.h"
#include "win/print.h"
#include "win/user.h"
