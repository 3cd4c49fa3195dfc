/*
 * Gives a count that starts at 1 and rises each call.
 */
#pragma once
int BumpCounter();
