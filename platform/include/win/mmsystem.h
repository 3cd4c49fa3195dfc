// MMSYSTEM: buffered multimedia file I/O with RIFF chunks, over DOS files and
// over memory files (the "MEM " procedure on a global block, with a growth step).
#pragma once

#include "win/wintypes.h"

typedef DWORD FOURCC;
typedef char* HPSTR;
typedef LRESULT (*LPMMIOPROC)(LPSTR info, UINT message, LPARAM param1, LPARAM param2);

#define mmioFOURCC(c0, c1, c2, c3)                                            \
  ((DWORD)(BYTE)(c0) | ((DWORD)(BYTE)(c1) << 8) | ((DWORD)(BYTE)(c2) << 16) | \
   ((DWORD)(BYTE)(c3) << 24))

#define FOURCC_RIFF mmioFOURCC('R', 'I', 'F', 'F')
#define FOURCC_LIST mmioFOURCC('L', 'I', 'S', 'T')
#define FOURCC_DOS mmioFOURCC('D', 'O', 'S', ' ')
#define FOURCC_MEM mmioFOURCC('M', 'E', 'M', ' ')

// Errors.
#define MMSYSERR_NOERROR 0
#define MMIOERR_BASE 256
#define MMIOERR_FILENOTFOUND (MMIOERR_BASE + 1)
#define MMIOERR_OUTOFMEMORY (MMIOERR_BASE + 2)
#define MMIOERR_CANNOTOPEN (MMIOERR_BASE + 3)
#define MMIOERR_CANNOTCLOSE (MMIOERR_BASE + 4)
#define MMIOERR_CANNOTREAD (MMIOERR_BASE + 5)
#define MMIOERR_CANNOTWRITE (MMIOERR_BASE + 6)
#define MMIOERR_CANNOTSEEK (MMIOERR_BASE + 7)
#define MMIOERR_CANNOTEXPAND (MMIOERR_BASE + 8)
#define MMIOERR_CHUNKNOTFOUND (MMIOERR_BASE + 9)
#define MMIOERR_UNBUFFERED (MMIOERR_BASE + 10)

// Open flags.
#define MMIO_READ 0x00000000
#define MMIO_WRITE 0x00000001
#define MMIO_READWRITE 0x00000002
#define MMIO_RWMODE 0x00000003
#define MMIO_COMPAT 0x00000000
#define MMIO_EXCLUSIVE 0x00000010
#define MMIO_DENYWRITE 0x00000020
#define MMIO_DENYREAD 0x00000030
#define MMIO_DENYNONE 0x00000040
#define MMIO_SHAREMODE 0x00000070
#define MMIO_CREATE 0x00001000
#define MMIO_PARSE 0x00000100
#define MMIO_DELETE 0x00000200
#define MMIO_EXIST 0x00004000
#define MMIO_ALLOCBUF 0x00010000
#define MMIO_GETTEMP 0x00020000
#define MMIO_DIRTY 0x10000000

// Other call flags.
#define MMIO_FHOPEN 0x0010     // mmioClose: keep the DOS handle open
#define MMIO_EMPTYBUF 0x0010   // mmioFlush: also empty the buffer
#define MMIO_TOUPPER 0x0010    // mmioStringToFOURCC
#define MMIO_FINDCHUNK 0x0010  // mmioDescend
#define MMIO_FINDRIFF 0x0020
#define MMIO_FINDLIST 0x0040
#define MMIO_CREATERIFF 0x0020  // mmioCreateChunk
#define MMIO_CREATELIST 0x0040

#define MMIO_DEFAULTBUFFER 8192

#ifndef SEEK_SET
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#endif

// The file's state, in the Windows field order. The buffer fields are what
// direct buffer access works with: pchNext is the next byte to read or write,
// pchEndRead the end of the valid bytes, pchEndWrite the end of the buffer, and
// lBufOffset the file offset of pchBuffer.
typedef struct _MMIOINFO {
  DWORD dwFlags;
  FOURCC fccIOProc;
  LPMMIOPROC pIOProc;
  UINT wErrorRet;
  UINT wReserved;
  LONG cchBuffer;
  HPSTR pchBuffer;
  HPSTR pchNext;
  HPSTR pchEndRead;
  HPSTR pchEndWrite;
  LONG lBufOffset;
  LONG lDiskOffset;
  // "MEM ": adwInfo[0] is the growth step (0: the file cannot grow). DOS files
  // opened from a handle: adwInfo[0] is the handle.
  DWORD adwInfo[3];
  DWORD dwReserved1;
  DWORD dwReserved2;
  HMMIO hmmio;
} MMIOINFO, *LPMMIOINFO;
typedef const MMIOINFO* LPCMMIOINFO;

typedef struct _MMCKINFO {
  FOURCC ckid;
  DWORD cksize;
  FOURCC fccType;
  DWORD dwDataOffset;
  DWORD dwFlags;
} MMCKINFO, *LPMMCKINFO;
typedef const MMCKINFO* LPCMMCKINFO;
static_assert(sizeof(MMCKINFO) == 20, "MMCKINFO keeps its Win16 size");

WINAPI_BEGIN

WINAPI_EXPORT FOURCC mmioStringToFOURCC(LPCSTR text, UINT flags);
// 0 on failure; the reason is in info->wErrorRet when info is given.
WINAPI_EXPORT HMMIO mmioOpen(LPSTR fileName, LPMMIOINFO info, DWORD flags);
WINAPI_EXPORT UINT mmioClose(HMMIO file, UINT flags);
// The bytes read or written (fewer at the end of the file), -1 on error.
WINAPI_EXPORT LONG mmioRead(HMMIO file, HPSTR buffer, LONG count);
WINAPI_EXPORT LONG mmioWrite(HMMIO file, const char* buffer, LONG count);
// The new position, -1 on error.
WINAPI_EXPORT LONG mmioSeek(HMMIO file, LONG offset, int origin);
WINAPI_EXPORT UINT mmioGetInfo(HMMIO file, LPMMIOINFO info, UINT flags);
WINAPI_EXPORT UINT mmioSetInfo(HMMIO file, LPCMMIOINFO info, UINT flags);
// flags MMIO_READ refills the buffer from the file, MMIO_WRITE writes it out (a
// memory file grows by its step instead).
WINAPI_EXPORT UINT mmioAdvance(HMMIO file, LPMMIOINFO info, UINT flags);
WINAPI_EXPORT UINT mmioFlush(HMMIO file, UINT flags);
WINAPI_EXPORT UINT mmioDescend(HMMIO file, LPMMCKINFO chunk, LPCMMCKINFO parent, UINT flags);
WINAPI_EXPORT UINT mmioAscend(HMMIO file, LPMMCKINFO chunk, UINT flags);
WINAPI_EXPORT UINT mmioCreateChunk(HMMIO file, LPMMCKINFO chunk, UINT flags);

WINAPI_END

// ---------------------------------------------------------------------------
// Media devices (MCI) and the wave, MIDI and auxiliary audio devices.

typedef UINT MCIDEVICEID;
typedef DWORD MCIERROR;

// Errors of the audio device calls.
#define MMSYSERR_BASE 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_NOTENABLED 3
#define MMSYSERR_NOTSUPPORTED 8
#define MMSYSERR_INVALPARAM 11

// The message a device posts to its callback window when a command that asked
// for a notice ends: wParam the MCI_NOTIFY_ value, lParam the device id.
#define MM_MCINOTIFY 0x03B9
#define MCI_NOTIFY_SUCCESSFUL 0x0001
#define MCI_NOTIFY_SUPERSEDED 0x0002
#define MCI_NOTIFY_ABORTED 0x0004
#define MCI_NOTIFY_FAILURE 0x0008

// Commands.
#define MCI_OPEN 0x0803
#define MCI_CLOSE 0x0804
#define MCI_PLAY 0x0806
#define MCI_SEEK 0x0807
#define MCI_STOP 0x0808
#define MCI_PAUSE 0x0809
#define MCI_INFO 0x080A
#define MCI_GETDEVCAPS 0x080B
#define MCI_SET 0x080D
#define MCI_STATUS 0x0814
#define MCI_CUE 0x0830
#define MCI_WINDOW 0x0841
#define MCI_PUT 0x0842
#define MCI_WHERE 0x0843
#define MCI_RESUME 0x0855
#define MCI_SETAUDIO 0x0873

// Flags of every command.
#define MCI_NOTIFY 0x00000001L
#define MCI_WAIT 0x00000002L
#define MCI_FROM 0x00000004L
#define MCI_TO 0x00000008L
#define MCI_TRACK 0x00000010L

// MCI_OPEN.
#define MCI_OPEN_SHAREABLE 0x00000100L
#define MCI_OPEN_ELEMENT 0x00000200L
#define MCI_OPEN_ALIAS 0x00000400L
#define MCI_OPEN_TYPE_ID 0x00001000L
#define MCI_OPEN_TYPE 0x00002000L

// Device types; with MCI_OPEN_TYPE_ID the type's low word is one of these and
// its high word the ordinal of the device of that type.
#define MCI_DEVTYPE_CD_AUDIO 516
#define MCI_DEVTYPE_ANIMATION 519
#define MCI_DEVTYPE_DIGITAL_VIDEO 520
#define MCI_DEVTYPE_WAVEFORM_AUDIO 522
#define MCI_DEVTYPE_SEQUENCER 523

// MCI_STATUS.
#define MCI_STATUS_ITEM 0x00000100L
#define MCI_STATUS_START 0x00000200L
#define MCI_STATUS_LENGTH 0x00000001L
#define MCI_STATUS_POSITION 0x00000002L
#define MCI_STATUS_NUMBER_OF_TRACKS 0x00000003L
#define MCI_STATUS_MODE 0x00000004L
#define MCI_STATUS_MEDIA_PRESENT 0x00000005L
#define MCI_STATUS_TIME_FORMAT 0x00000006L
#define MCI_STATUS_READY 0x00000007L
#define MCI_STATUS_CURRENT_TRACK 0x00000008L
#define MCI_SEQ_STATUS_TEMPO 0x00004002L
#define MCI_SEQ_STATUS_PORT 0x00004003L
#define MCI_SEQ_MAPPER 65535
#define MCI_ANIM_STATUS_HWND 0x00004003L
#define MCI_DGV_STATUS_HWND 0x00004001L
#define MCI_DGV_STATUS_FRAME_RATE 0x0000400EL

#define MCI_MODE_NOT_READY 524
#define MCI_MODE_STOP 525
#define MCI_MODE_PLAY 526
#define MCI_MODE_RECORD 527
#define MCI_MODE_SEEK 528
#define MCI_MODE_PAUSE 529
#define MCI_MODE_OPEN 530

// MCI_SET.
#define MCI_SET_TIME_FORMAT 0x00000400L
#define MCI_SET_AUDIO 0x00000800L
#define MCI_SET_ON 0x00002000L
#define MCI_SET_OFF 0x00004000L
#define MCI_SET_AUDIO_ALL 0
#define MCI_SET_AUDIO_LEFT 1
#define MCI_SET_AUDIO_RIGHT 2
#define MCI_DGV_SET_SEEK_EXACTLY 0x00010000L
#define MCI_FORMAT_MILLISECONDS 0
#define MCI_FORMAT_FRAMES 3

// MCI_GETDEVCAPS.
#define MCI_GETDEVCAPS_ITEM 0x00000100L
#define MCI_GETDEVCAPS_CAN_RECORD 1
#define MCI_GETDEVCAPS_HAS_AUDIO 2
#define MCI_GETDEVCAPS_HAS_VIDEO 3
#define MCI_GETDEVCAPS_DEVICE_TYPE 4
#define MCI_GETDEVCAPS_USES_FILES 5
#define MCI_GETDEVCAPS_CAN_PLAY 8
#define MCI_ANIM_GETDEVCAPS_NORMAL_RATE 0x00004004L
#define MCI_ANIM_GETDEVCAPS_CAN_STRETCH 0x00004007L

// Animation and digital video windows, rectangles and audio.
#define MCI_ANIM_OPEN_WS 0x00010000L
#define MCI_ANIM_OPEN_PARENT 0x00020000L
#define MCI_ANIM_WINDOW_HWND 0x00010000L
#define MCI_ANIM_WINDOW_STATE 0x00040000L
#define MCI_ANIM_WINDOW_ENABLE_STRETCH 0x00100000L
#define MCI_ANIM_WINDOW_DISABLE_STRETCH 0x00200000L
#define MCI_ANIM_RECT 0x00010000L
#define MCI_ANIM_PUT_SOURCE 0x00020000L
#define MCI_ANIM_PUT_DESTINATION 0x00040000L
#define MCI_ANIM_WHERE_SOURCE 0x00020000L
#define MCI_ANIM_WHERE_DESTINATION 0x00040000L
#define MCI_DGV_OPEN_WS 0x00010000L
#define MCI_DGV_OPEN_PARENT 0x00020000L
#define MCI_DGV_CUE_OUTPUT 0x00020000L
#define MCI_DGV_WINDOW_HWND 0x00010000L
#define MCI_DGV_WINDOW_STATE 0x00040000L
#define MCI_DGV_RECT 0x00010000L
#define MCI_DGV_PUT_SOURCE 0x00020000L
#define MCI_DGV_PUT_DESTINATION 0x00040000L
#define MCI_DGV_WHERE_SOURCE 0x00020000L
#define MCI_DGV_WHERE_DESTINATION 0x00040000L
#define MCI_DGV_WHERE_WINDOW 0x00200000L
#define MCI_DGV_SETAUDIO_ITEM 0x00800000L
#define MCI_DGV_SETAUDIO_VALUE 0x01000000L
#define MCI_DGV_SETAUDIO_VOLUME 0x00004002L
// Play flags of the video device: the whole screen, and that at double size.
#define MCI_MCIAVI_PLAY_FULLSCREEN 0x02000000L
#define MCI_MCIAVI_PLAY_FULLBY2 0x04000000L

// Errors (mciGetErrorString has a text for each).
#define MCIERR_BASE 256
#define MCIERR_INVALID_DEVICE_ID (MCIERR_BASE + 1)
#define MCIERR_UNRECOGNIZED_COMMAND (MCIERR_BASE + 5)
#define MCIERR_HARDWARE (MCIERR_BASE + 6)
#define MCIERR_INVALID_DEVICE_NAME (MCIERR_BASE + 7)
#define MCIERR_OUT_OF_MEMORY (MCIERR_BASE + 8)
#define MCIERR_DEVICE_OPEN (MCIERR_BASE + 9)
#define MCIERR_CANNOT_LOAD_DRIVER (MCIERR_BASE + 10)
#define MCIERR_DRIVER_INTERNAL (MCIERR_BASE + 16)
#define MCIERR_MISSING_PARAMETER (MCIERR_BASE + 17)
#define MCIERR_UNSUPPORTED_FUNCTION (MCIERR_BASE + 18)
#define MCIERR_FILE_NOT_FOUND (MCIERR_BASE + 19)
#define MCIERR_DEVICE_NOT_READY (MCIERR_BASE + 20)
#define MCIERR_INTERNAL (MCIERR_BASE + 21)
#define MCIERR_OUTOFRANGE (MCIERR_BASE + 26)
#define MCIERR_FLAGS_NOT_COMPATIBLE (MCIERR_BASE + 28)
#define MCIERR_DUPLICATE_ALIAS (MCIERR_BASE + 33)
#define MCIERR_BAD_TIME_FORMAT (MCIERR_BASE + 37)
#define MCIERR_INVALID_FILE (MCIERR_BASE + 40)
#define MCIERR_NULL_PARAMETER_BLOCK (MCIERR_BASE + 41)
#define MCIERR_NONAPPLICABLE_FUNCTION (MCIERR_BASE + 46)
#define MCIERR_BAD_INTEGER (MCIERR_BASE + 14)
#define MCIERR_NO_WINDOW (MCIERR_BASE + 90)

// Parameter blocks. A callback is the window handle in the low word.
typedef struct tagMCI_GENERIC_PARMS {
  DWORD dwCallback;
} MCI_GENERIC_PARMS, *LPMCI_GENERIC_PARMS;

// With MCI_OPEN_TYPE_ID lpstrDeviceType carries the type id in its low word and
// the device ordinal in its high word (MCI_TYPE_ID makes such a value).
typedef struct tagMCI_OPEN_PARMS {
  DWORD dwCallback;
  MCIDEVICEID wDeviceID;
  UINT wReserved0;
  LPCSTR lpstrDeviceType;
  LPCSTR lpstrElementName;
  LPCSTR lpstrAlias;
} MCI_OPEN_PARMS, *LPMCI_OPEN_PARMS;
#define MCI_TYPE_ID(type, ordinal) \
  ((LPCSTR)(uintptr_t)((DWORD)(WORD)(type) | ((DWORD)(WORD)(ordinal) << 16)))

// The animation and video devices' open block: the window style and parent
// of the device's own play window.
typedef struct tagMCI_ANIM_OPEN_PARMS {
  DWORD dwCallback;
  MCIDEVICEID wDeviceID;
  UINT wReserved0;
  LPCSTR lpstrDeviceType;
  LPCSTR lpstrElementName;
  LPCSTR lpstrAlias;
  DWORD dwStyle;
  HWND hWndParent;
  UINT wReserved1;
} MCI_ANIM_OPEN_PARMS, *LPMCI_ANIM_OPEN_PARMS;
typedef MCI_ANIM_OPEN_PARMS MCI_DGV_OPEN_PARMS;

typedef struct tagMCI_PLAY_PARMS {
  DWORD dwCallback;
  DWORD dwFrom;
  DWORD dwTo;
} MCI_PLAY_PARMS, *LPMCI_PLAY_PARMS;

typedef struct tagMCI_SEEK_PARMS {
  DWORD dwCallback;
  DWORD dwTo;
} MCI_SEEK_PARMS, *LPMCI_SEEK_PARMS;
typedef MCI_SEEK_PARMS MCI_DGV_CUE_PARMS;

typedef struct tagMCI_STATUS_PARMS {
  DWORD dwCallback;
  DWORD dwReturn;
  DWORD dwItem;
  DWORD dwTrack;
} MCI_STATUS_PARMS, *LPMCI_STATUS_PARMS;

typedef struct tagMCI_SET_PARMS {
  DWORD dwCallback;
  DWORD dwTimeFormat;
  DWORD dwAudio;
} MCI_SET_PARMS, *LPMCI_SET_PARMS;

typedef struct tagMCI_GETDEVCAPS_PARMS {
  DWORD dwCallback;
  DWORD dwReturn;
  DWORD dwItem;
} MCI_GETDEVCAPS_PARMS, *LPMCI_GETDEVCAPS_PARMS;

typedef struct tagMCI_DGV_SETAUDIO_PARMS {
  DWORD dwCallback;
  DWORD dwItem;
  DWORD dwValue;
  DWORD dwOver;
  LPCSTR lpstrAlgorithm;
  LPCSTR lpstrQuality;
} MCI_DGV_SETAUDIO_PARMS, *LPMCI_DGV_SETAUDIO_PARMS;

typedef struct tagMCI_ANIM_WINDOW_PARMS {
  DWORD dwCallback;
  HWND hWnd;
  UINT wReserved1;
  UINT nCmdShow;
  UINT wReserved2;
  LPCSTR lpstrText;
} MCI_ANIM_WINDOW_PARMS, *LPMCI_ANIM_WINDOW_PARMS;
typedef MCI_ANIM_WINDOW_PARMS MCI_DGV_WINDOW_PARMS;

// MCI_PUT and MCI_WHERE: the rectangle as left, top, width and height.
typedef struct tagMCI_ANIM_RECT_PARMS {
  DWORD dwCallback;
  RECT rc;
} MCI_ANIM_RECT_PARMS, *LPMCI_ANIM_RECT_PARMS;
typedef MCI_ANIM_RECT_PARMS MCI_DGV_RECT_PARMS;

// The audio devices' capabilities.
#define MAXPNAMELEN 32
#define WAVECAPS_VOLUME 0x0004
#define WAVECAPS_LRVOLUME 0x0008
#define MIDICAPS_VOLUME 0x0001
#define MIDICAPS_LRVOLUME 0x0002
#define MOD_MIDIPORT 1
#define MOD_SYNTH 2
#define AUXCAPS_CDAUDIO 1
#define AUXCAPS_AUXIN 2
#define AUXCAPS_VOLUME 0x0001
#define AUXCAPS_LRVOLUME 0x0002

typedef struct tagWAVEOUTCAPS {
  UINT wMid;
  UINT wPid;
  UINT vDriverVersion;
  char szPname[MAXPNAMELEN];
  DWORD dwFormats;
  UINT wChannels;
  DWORD dwSupport;
} WAVEOUTCAPS, *LPWAVEOUTCAPS;

typedef struct tagMIDIOUTCAPS {
  UINT wMid;
  UINT wPid;
  UINT vDriverVersion;
  char szPname[MAXPNAMELEN];
  UINT wTechnology;
  UINT wVoices;
  UINT wNotes;
  UINT wChannelMask;
  DWORD dwSupport;
} MIDIOUTCAPS, *LPMIDIOUTCAPS;

typedef struct tagAUXCAPS {
  UINT wMid;
  UINT wPid;
  UINT vDriverVersion;
  char szPname[MAXPNAMELEN];
  UINT wTechnology;
  DWORD dwSupport;
} AUXCAPS, *LPAUXCAPS;

// Multimedia timers: periodic or one-shot callbacks on the program's one clock, run at the
// queue's idle points (where the virtual clock of tests moves to the next due event).
typedef struct timecaps_tag {
  UINT wPeriodMin;
  UINT wPeriodMax;
} TIMECAPS, *LPTIMECAPS;
typedef void(CALLBACK* LPTIMECALLBACK)(UINT id, UINT message, DWORD_PTR user, DWORD_PTR dw1,
                                       DWORD_PTR dw2);
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97
#define TIME_ONESHOT 0x0000
#define TIME_PERIODIC 0x0001

WINAPI_BEGIN

// Sends a command to an open device (MCI_OPEN: to the device type it names).
// 0 on success, else an MCIERR_ value. A command with MCI_NOTIFY posts
// MM_MCINOTIFY to the callback window when it ends; a later command that asks
// for a notice supersedes a pending one, and MCI_STOP, MCI_SEEK and MCI_CLOSE
// abort it.
WINAPI_EXPORT MCIERROR mciSendCommand(MCIDEVICEID device, UINT message, DWORD flags,
                                      DWORD_PTR params);
// The text of an MCI error into the buffer (always terminated); FALSE and an
// empty text for a number that has none.
WINAPI_EXPORT BOOL mciGetErrorString(DWORD error, LPSTR text, UINT size);

// Volumes are two 16-bit levels, left in the low word and right in the high.
WINAPI_EXPORT UINT waveOutGetNumDevs(void);
WINAPI_EXPORT UINT waveOutGetDevCaps(UINT device, LPWAVEOUTCAPS caps, UINT size);
WINAPI_EXPORT UINT waveOutGetVolume(UINT device, LPDWORD volume);
WINAPI_EXPORT UINT waveOutSetVolume(UINT device, DWORD volume);
WINAPI_EXPORT UINT midiOutGetNumDevs(void);
WINAPI_EXPORT UINT midiOutGetDevCaps(UINT device, LPMIDIOUTCAPS caps, UINT size);
WINAPI_EXPORT UINT midiOutGetVolume(UINT device, LPDWORD volume);
WINAPI_EXPORT UINT midiOutSetVolume(UINT device, DWORD volume);
WINAPI_EXPORT UINT auxGetNumDevs(void);
WINAPI_EXPORT UINT auxGetDevCaps(UINT device, LPAUXCAPS caps, UINT size);
WINAPI_EXPORT UINT auxGetVolume(UINT device, LPDWORD volume);
WINAPI_EXPORT UINT auxSetVolume(UINT device, DWORD volume);

WINAPI_EXPORT DWORD timeGetTime(void);
WINAPI_EXPORT UINT timeGetDevCaps(LPTIMECAPS caps, UINT size);
// Periods from 1 to 1000 ms; each begin wants its end.
WINAPI_EXPORT UINT timeBeginPeriod(UINT period);
WINAPI_EXPORT UINT timeEndPeriod(UINT period);
// An event id (never 0), or 0 for a delay or resolution outside 1..1000 or no callback.
WINAPI_EXPORT UINT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback,
                                DWORD_PTR user, UINT flags);
WINAPI_EXPORT UINT timeKillEvent(UINT id);

WINAPI_END
