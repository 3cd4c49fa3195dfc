/*
 * Declares Half alone, so includers need nothing from its implementation.
 */
#pragma once
int Half(int v);
