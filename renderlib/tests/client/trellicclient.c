/* trellicclient: a client of TRELLIC in strict C89, as the older host programs are written. It
 * finds the library by its bare name, loads a drawing, draws its page into a small bitmap,
 * asks what lies at the bitmap's centre and then ends the way it is told:
 *
 *   trellicclient DRAWING free     frees the drawing and the library, then returns
 *   trellicclient DRAWING library  frees the drawing, returns with the library loaded
 *   trellicclient DRAWING keep     returns with the drawing and the library loaded
 *
 * The exit status is 0 when every step worked, 1 for bad arguments, 2 when the library did
 * not load, 3 when the drawing did not, 4 when its page could not be drawn. */
#include <stdio.h>
#include <string.h>

#include "renderlib/include/trellic.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/user.h"

int main(int argc, char** argv) {
  HINSTANCE library;
  PFN_LOADDRAWING load;
  PFN_FREEDRAWING freeDrawing;
  PFN_DRAWPAGE drawPage;
  PFN_SYMBOLFROMPOINT fromPoint;
  HDRAWING drawing;
  HDC screen, dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  RECT dest;
  POINT centre;
  BOOL drawn;
  int16_t layer = TRELLIC_ALL_LAYERS;
  if (argc != 3 || (strcmp(argv[2], "free") != 0 && strcmp(argv[2], "library") != 0 &&
                    strcmp(argv[2], "keep") != 0)) {
    fprintf(stderr, "usage: trellicclient DRAWING free|library|keep\n");
    return 1;
  }
  library = LoadLibrary("TRELLIC.FLT");
  if (library < 32) {
    printf("TRELLIC.FLT did not load (%u)\n", (unsigned)library);
    return 2;
  }
  load = (PFN_LOADDRAWING)GetProcAddress(library, "LOADDRAWING");
  freeDrawing = (PFN_FREEDRAWING)GetProcAddress(library, "FREEDRAWING");
  drawPage = (PFN_DRAWPAGE)GetProcAddress(library, "DRAWPAGE");
  fromPoint = (PFN_SYMBOLFROMPOINT)GetProcAddress(library, "SYMBOLFROMPOINT");
  if (!load || !freeDrawing || !drawPage || !fromPoint) {
    printf("TRELLIC.FLT lacks an entry\n");
    return 2;
  }
  drawing = load(argv[1]);
  if (!drawing) {
    printf("%s did not load\n", argv[1]);
    return 3;
  }
  screen = GetDC(0);
  dc = CreateCompatibleDC(screen);
  bitmap = CreateCompatibleBitmap(screen, 64, 48);
  ReleaseDC(0, screen);
  old = SelectObject(dc, bitmap);
  dest.left = 0;
  dest.top = 0;
  dest.right = 64;
  dest.bottom = 48;
  drawn = drawPage(drawing, dc, &dest, NULL, TRELLIC_DRAW_PAINT | TRELLIC_DRAW_BACKGROUND);
  centre.x = 32;
  centre.y = 24;
  printf("drawn %d, %s at the centre\n", drawn,
         fromPoint(drawing, &centre, &layer, 0) ? "a symbol" : "nothing");
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  if (strcmp(argv[2], "keep") != 0) freeDrawing(drawing);
  if (strcmp(argv[2], "free") == 0) FreeLibrary(library);
  return drawn ? 0 : 4;
}
