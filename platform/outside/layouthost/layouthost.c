/* layouthost: a small page-layout host that places a drawing through an import filter, as a
 * page-layout program does. It loads TRELLIC.FLT with LoadLibrary, asks the filter whether
 * the file is its own (ISTHISMYFILE), and has page 1 recorded into a metafile file
 * (OUTPUTGR with no device context). It knows the filter only by its exports and records.
 *
 *   layouthost DRAWING METAFILE
 *
 * prints "mine" or "not mine", then where the picture went; exits 0 when the page was placed,
 * 1 for bad arguments, 2 when the filter did not load, 3 when the file is not the filter's,
 * 4 when the output failed. */
#include <stdio.h>
#include <string.h>

#include "win/kernel.h"
#include "win/wintypes.h"

/* The host's records, as the filter reads and writes them. */
typedef struct HostFileSpec {
  BYTE hostData[16];
  char path[260];
} HostFileSpec;

#pragma pack(push, 1)
typedef struct HostPicture {
  uint16_t metafileBits;
  int16_t left, top, right, bottom;
  uint16_t unitsPerInch;
  BYTE flags;
} HostPicture;
#pragma pack(pop)

typedef int16_t (*IsThisMyFile)(const HostFileSpec*);
typedef int16_t (*OutputGraphics)(HDC, WORD, const HostFileSpec*, LPCSTR, HostPicture*, LPVOID);
typedef WORD (*FilterVersion)(DWORD, WORD*, WORD*, WORD*);

/* The DOS form of a host path: the host's root is drive Z. */
static void DosPathOf(const char* path, char* out, size_t size) {
  size_t i;
  snprintf(out, size, path[0] == '/' ? "Z:%s" : "%s", path);
  for (i = 0; out[i]; ++i) {
    if (out[i] == '/') out[i] = '\\';
  }
}

int main(int argc, char** argv) {
  HINSTANCE filter;
  IsThisMyFile isMine;
  OutputGraphics output;
  FilterVersion version;
  HostFileSpec spec;
  HostPicture picture;
  char metafile[260];
  WORD a = 0, b = 0, c = 0;
  int16_t answer;
  int status = 0;
  if (argc != 3) {
    fprintf(stderr, "usage: layouthost DRAWING METAFILE\n");
    return 1;
  }
  filter = LoadLibrary("TRELLIC.FLT");
  if (filter < 32) {
    fprintf(stderr, "layouthost: the filter did not load (%u)\n", (unsigned)filter);
    return 2;
  }
  isMine = (IsThisMyFile)GetProcAddress(filter, "ISTHISMYFILE");
  output = (OutputGraphics)GetProcAddress(filter, "OUTPUTGR");
  version = (FilterVersion)GetProcAddress(filter, "GETFILTERVERSION");
  if (!isMine || !output || !version) {
    fprintf(stderr, "layouthost: the filter lacks its exports\n");
    FreeLibrary(filter);
    return 2;
  }
  answer = (int16_t)version(0, &a, &b, &c);
  printf("filter version %04x (%u, %u, %u)\n", (unsigned)(WORD)answer, a, b, c);
  memset(&spec, 0, sizeof spec);
  DosPathOf(argv[1], spec.path, sizeof spec.path);
  answer = isMine(&spec);
  printf("%s\n", answer == 0 ? "mine" : "not mine");
  if (answer != 0) {
    FreeLibrary(filter);
    return 3;
  }
  memset(&picture, 0, sizeof picture);
  DosPathOf(argv[2], metafile, sizeof metafile);
  answer = output(0, 0, &spec, metafile, &picture, NULL);
  if (answer != 0) {
    fprintf(stderr, "layouthost: the page could not be placed (%d)\n", answer);
    status = 4;
  } else {
    printf("page 1 placed as %s: %d x %d at %u units per inch\n", argv[2], picture.right,
           picture.bottom, picture.unitsPerInch);
  }
  FreeLibrary(filter);
  return status;
}
