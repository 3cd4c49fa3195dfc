/* trellicdemo: a client of TRELLIC written in C. It loads the library by name, reads a drawing
 * through it, prints the drawing's pages, the layers of each page and the symbols of each
 * layer, and draws page 1 into a PNG file.
 *
 *   trellicdemo DRAWING PNG [WIDTH HEIGHT]
 *
 * DRAWING is a host path ("/home/me/plan.ik4") or a DOS path ("C:\PLAN.IK4"); PNG is a host
 * path. The page is drawn into WIDTH x HEIGHT pixels (default 320 x 240), painted with its
 * fill and its background page. The exit status is 0 on success, 1 for bad arguments, 2 when
 * the library or the drawing cannot be loaded, 3 when the picture cannot be made or written. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "renderlib/include/trellic.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/user.h"

/* The library's entries this client uses. */
static struct {
  PFN_LOADDRAWING load;
  PFN_FREEDRAWING free;
  PFN_GETONXRENDERVERSION version;
  PFN_GETNUMBEROFPAGES pageCount;
  PFN_SETCURRENTPAGE setPage;
  PFN_GETPAGENAME pageName;
  PFN_GETNUMBEROFLAYERS layerCount;
  PFN_SETCURRENTLAYER setLayer;
  PFN_GETLAYERNAME layerName;
  PFN_ENUMSYMBOLS enumSymbols;
  PFN_GETSYMBOLNAME symbolName;
  PFN_ISSYMBOLVISIBLE visible;
  PFN_DRAWPAGE drawPage;
  PFN_GETSYMBOLRECT symbolRect;
} trellic;

static int Bind(HINSTANCE library) {
#define BIND(field, name)                                                 \
  trellic.field = (PFN_##name)GetProcAddress(library, #name);             \
  if (!trellic.field) {                                                   \
    fprintf(stderr, "trellicdemo: TRELLIC.FLT has no entry %s\n", #name); \
    return 0;                                                             \
  }
  BIND(load, LOADDRAWING)
  BIND(free, FREEDRAWING)
  BIND(version, GETONXRENDERVERSION)
  BIND(pageCount, GETNUMBEROFPAGES)
  BIND(setPage, SETCURRENTPAGE)
  BIND(pageName, GETPAGENAME)
  BIND(layerCount, GETNUMBEROFLAYERS)
  BIND(setLayer, SETCURRENTLAYER)
  BIND(layerName, GETLAYERNAME)
  BIND(enumSymbols, ENUMSYMBOLS)
  BIND(symbolName, GETSYMBOLNAME)
  BIND(visible, ISSYMBOLVISIBLE)
  BIND(drawPage, DRAWPAGE)
  BIND(symbolRect, GETSYMBOLRECT)
#undef BIND
  return 1;
}

/* The DOS form of a host path: the host's root is drive Z. */
static void DosPathOf(const char* path, char* out, size_t size) {
  size_t i = 0;
  if (path[0] == '/') {
    snprintf(out, size, "Z:%s", path);
  } else {
    snprintf(out, size, "%s", path);
  }
  for (i = 0; out[i]; ++i) {
    if (out[i] == '/') out[i] = '\\';
  }
}

struct Walk {
  HDRAWING drawing;
  int count;
};

static int16_t PrintSymbol(HSYMBOL symbol, LPARAM data) {
  struct Walk* walk = (struct Walk*)data;
  char name[64] = "";
  RECT r;
  ++walk->count;
  if (!trellic.symbolName(walk->drawing, symbol, name, (int16_t)sizeof name)) strcpy(name, "-");
  trellic.symbolRect(walk->drawing, symbol, &r);
  printf("    symbol %d: %s%s, (%d, %d) - (%d, %d)\n", walk->count, name,
         trellic.visible(walk->drawing, symbol) ? "" : " (hidden)", r.left, r.top, r.right,
         r.bottom);
  return 0;
}

static void ListDrawing(HDRAWING drawing) {
  int16_t pages = trellic.pageCount(drawing);
  int16_t page, layer;
  printf("pages: %d\n", pages);
  for (page = 1; page <= pages; ++page) {
    char name[64] = "";
    int16_t layers;
    trellic.setPage(drawing, page);
    if (!trellic.pageName(drawing, page, name, (int16_t)sizeof name)) strcpy(name, "-");
    layers = trellic.layerCount(drawing);
    printf("page %d: %s, %d layers\n", page, name, layers);
    for (layer = 1; layer <= layers; ++layer) {
      struct Walk walk;
      walk.drawing = drawing;
      walk.count = 0;
      trellic.setLayer(drawing, layer);
      if (!trellic.layerName(drawing, layer, name, (int16_t)sizeof name)) strcpy(name, "-");
      printf("  layer %d: %s\n", layer, name);
      trellic.enumSymbols(drawing, PrintSymbol, (LPARAM)&walk, 0);
    }
  }
}

/* PNG: the chunks with their CRCs, the pixels in stored deflate blocks. */
static uint32_t g_crcTable[256];

static void MakeCrcTable(void) {
  uint32_t n, k;
  for (n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    g_crcTable[n] = c;
  }
}

static uint32_t Crc(uint32_t crc, const unsigned char* bytes, size_t count) {
  size_t i;
  for (i = 0; i < count; ++i) crc = g_crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

static void PutBe32(unsigned char* p, uint32_t v) {
  p[0] = (unsigned char)(v >> 24);
  p[1] = (unsigned char)(v >> 16);
  p[2] = (unsigned char)(v >> 8);
  p[3] = (unsigned char)v;
}

static int WriteChunk(FILE* f, const char* type, const unsigned char* data, uint32_t size) {
  unsigned char head[8];
  unsigned char tail[4];
  uint32_t crc;
  PutBe32(head, size);
  memcpy(head + 4, type, 4);
  crc = Crc(0xFFFFFFFFu, head + 4, 4);
  crc = Crc(crc, data, size) ^ 0xFFFFFFFFu;
  PutBe32(tail, crc);
  return fwrite(head, 1, 8, f) == 8 && (size == 0 || fwrite(data, 1, size, f) == size) &&
         fwrite(tail, 1, 4, f) == 4;
}

/* rows: height rows of a filter byte (0) and width RGB triples. */
static int WritePng(const char* path, const unsigned char* rows, uint32_t width, uint32_t height) {
  static const unsigned char signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  const size_t raw = (size_t)height * (1 + 3 * (size_t)width);
  const size_t blocks = raw / 65535 + 1;
  unsigned char header[13];
  unsigned char* zlib = (unsigned char*)malloc(2 + raw + 5 * blocks + 4);
  size_t at = 0, done = 0;
  uint32_t a = 1, b = 0;
  size_t i;
  FILE* f;
  int ok;
  if (!zlib) return 0;
  zlib[at++] = 0x78;
  zlib[at++] = 0x01;
  do {
    const size_t n = raw - done > 65535 ? 65535 : raw - done;
    zlib[at++] = done + n == raw ? 1 : 0;
    zlib[at++] = (unsigned char)(n & 0xFF);
    zlib[at++] = (unsigned char)(n >> 8);
    zlib[at++] = (unsigned char)(~n & 0xFF);
    zlib[at++] = (unsigned char)((~n >> 8) & 0xFF);
    memcpy(zlib + at, rows + done, n);
    at += n;
    done += n;
  } while (done < raw);
  for (i = 0; i < raw; ++i) {
    a = (a + rows[i]) % 65521;
    b = (b + a) % 65521;
  }
  PutBe32(zlib + at, (b << 16) | a);
  at += 4;
  PutBe32(header, width);
  PutBe32(header + 4, height);
  header[8] = 8; /* bits per channel */
  header[9] = 2; /* RGB */
  header[10] = header[11] = header[12] = 0;
  f = fopen(path, "wb");
  ok = f && fwrite(signature, 1, 8, f) == 8 && WriteChunk(f, "IHDR", header, 13) &&
       WriteChunk(f, "IDAT", zlib, (uint32_t)at) && WriteChunk(f, "IEND", NULL, 0);
  if (f && fclose(f) != 0) ok = 0;
  free(zlib);
  return ok;
}

/* Page 1 drawn into a white bitmap of the screen's format, painted with its fill and its
 * background page, and written as a PNG. */
static int DrawFirstPage(HDRAWING drawing, const char* path, int width, int height) {
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old;
  RECT dest;
  unsigned char* rows;
  int x, y, ok;
  ReleaseDC(0, screen);
  if (!dc || !bitmap) return 0;
  old = SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, width, height, WHITENESS);
  dest.left = 0;
  dest.top = 0;
  dest.right = (int16_t)width;
  dest.bottom = (int16_t)height;
  trellic.setPage(drawing, 1);
  ok = trellic.drawPage(drawing, dc, &dest, NULL, TRELLIC_DRAW_PAINT | TRELLIC_DRAW_BACKGROUND);
  rows = (unsigned char*)malloc((size_t)height * (1 + 3 * (size_t)width));
  if (ok && rows) {
    unsigned char* p = rows;
    for (y = 0; y < height; ++y) {
      *p++ = 0;
      for (x = 0; x < width; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        *p++ = GetRValue(c);
        *p++ = GetGValue(c);
        *p++ = GetBValue(c);
      }
    }
    ok = WritePng(path, rows, (uint32_t)width, (uint32_t)height);
  } else {
    ok = 0;
  }
  free(rows);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return ok;
}

int main(int argc, char** argv) {
  HINSTANCE library;
  HDRAWING drawing;
  char dosPath[260];
  int width = 320, height = 240, status = 0, drawn;
  if (argc != 3 && argc != 5) {
    fprintf(stderr, "usage: trellicdemo DRAWING PNG [WIDTH HEIGHT]\n");
    return 1;
  }
  if (argc == 5) {
    width = atoi(argv[3]);
    height = atoi(argv[4]);
    if (width < 1 || height < 1 || width > 4096 || height > 4096) {
      fprintf(stderr, "trellicdemo: the size is 1 to 4096 pixels each way\n");
      return 1;
    }
  }
  MakeCrcTable();
  library = LoadLibrary("TRELLIC.FLT");
  if (library < 32) {
    fprintf(stderr, "trellicdemo: TRELLIC.FLT did not load (%u)\n", (unsigned)library);
    return 2;
  }
  if (!Bind(library)) {
    FreeLibrary(library);
    return 2;
  }
  printf("TRELLIC version %lu.%lu\n", (unsigned long)(trellic.version() >> 16),
         (unsigned long)(trellic.version() & 0xFFFF));
  DosPathOf(argv[1], dosPath, sizeof dosPath);
  drawing = trellic.load(dosPath);
  if (!drawing) {
    fprintf(stderr, "trellicdemo: %s is no drawing the library can read\n", argv[1]);
    FreeLibrary(library);
    return 2;
  }
  /* Drawn first, so that the rectangles listed are those of the page as drawn. */
  drawn = DrawFirstPage(drawing, argv[2], width, height);
  ListDrawing(drawing);
  if (!drawn) {
    fprintf(stderr, "trellicdemo: page 1 could not be drawn into %s\n", argv[2]);
    status = 3;
  } else {
    printf("page 1 drawn into %s (%d x %d)\n", argv[2], width, height);
  }
  trellic.free(drawing);
  FreeLibrary(library);
  return status;
}
