// The pool memory manager: private pools of blocks with allocate, allocate
// cleared, resize keeping contents, size query and free, plus the program's
// default pool and the manager's error-handler entry.
#pragma once

#include "win/wintypes.h"

typedef struct MemPoolRec* MEM_POOL;

// Pool flags: the default attributes.
#define MEM_POOL_DEFAULT 0x8000
// Allocation flags.
#define MEM_ZEROINIT 0x0001

// Error codes given to the error handler.
#define MEM_NO_ERROR 0
#define MEM_OUT_OF_MEMORY 2
#define MEM_BAD_POINTER 4
#define MEM_BAD_POOL 5

// Answers nonzero to have a failed allocation tried once more.
typedef int (*MEM_ERROR_FN)(MEM_POOL pool, WORD error);

WINAPI_BEGIN

// Null when the pool cannot be made.
WINAPI_EXPORT MEM_POOL MemPoolInit(WORD flags);
// Frees the pool and every block still in it; FALSE for no pool or the default pool.
WINAPI_EXPORT BOOL MemPoolFree(MEM_POOL pool);
// The program's default pool, made on first use.
WINAPI_EXPORT MEM_POOL MemDefaultPool(void);
// The number of live blocks of a pool (0 for no pool).
WINAPI_EXPORT DWORD MemPoolCount(MEM_POOL pool);

// Null on failure. A size of 0 gives a block of size 0.
WINAPI_EXPORT void* MemAllocPtr(MEM_POOL pool, DWORD size, WORD flags);
// Keeps the contents up to the smaller size and may move the block; MEM_ZEROINIT
// clears what grows. Null on failure, with the old block unchanged.
WINAPI_EXPORT void* MemReAllocPtr(void* mem, DWORD size, WORD flags);
// The size asked for, or (DWORD)-1 when mem is no block of any pool.
WINAPI_EXPORT DWORD MemSizePtr(void* mem);
// TRUE when the block was freed; FALSE for a pointer that is no live block.
WINAPI_EXPORT BOOL MemFreePtr(void* mem);

// Sets the handler called on errors and returns the previous one.
WINAPI_EXPORT MEM_ERROR_FN MemSetErrorHandler(MEM_ERROR_FN handler);
// Calls the handler (modules that carry the manager export this entry); 0
// without one.
WINAPI_EXPORT int _SHI_INVOKEERRORHANDLER1(MEM_POOL pool, WORD error);

WINAPI_END
