/*
 * The FPGA's register map and the read-modify-write helpers the accessor
 * families share.
 *
 * Block 0 holds the global registers; block n groups the registers of unit
 * n (mixing layer, overlay window, audio unit, input colour block). What a
 * register means is the business of the module that acts on it; this file
 * only names the addresses so that they are written in one place.
 */
#pragma once

#include "core/fpga.h"

#include <cstdint>

/* ---- Global registers (block 0) ---- */
constexpr FpgaRegAddr FPGA_REG_VERSION = 0x001;      /* bits 15-8 major, 7-0 minor */
constexpr FpgaRegAddr FPGA_REG_RESET = 0x002;        /* bit 0 reset, bit 4 LVDS reset */
constexpr FpgaRegAddr FPGA_REG_TIMING_CTRL = 0x003;  /* output timing control */
constexpr FpgaRegAddr FPGA_REG_DIP_COLOR = 0x008;    /* bit 31 dip on */
constexpr FpgaRegAddr FPGA_REG_FTB_LEVEL = 0x009;    /* + output (0, 1): 0..256 */
constexpr FpgaRegAddr FPGA_REG_OSD_LEVEL = 0x00B;    /* overlay global level */
constexpr FpgaRegAddr FPGA_REG_CROSSPOINT = 0x00C;   /* 4-bit input fields */
constexpr FpgaRegAddr FPGA_REG_OUT_ROUTING = 0x00E;  /* sources, quad view, holds, direct paths */
constexpr FpgaRegAddr FPGA_REG_PICTURE_MEM = 0x00F;  /* picture memory control */
constexpr FpgaRegAddr FPGA_REG_TRANS_CTRL = 0x010;   /* take start, manual mode, routing code */
constexpr FpgaRegAddr FPGA_REG_TRANS_STATUS = 0x011; /* done, ping-pong, T-bar exit flags */
constexpr FpgaRegAddr FPGA_REG_EFFECT = 0x012;
constexpr FpgaRegAddr FPGA_REG_WIPE_STEP_H = 0x013;
constexpr FpgaRegAddr FPGA_REG_WIPE_STEP_V = 0x014;
constexpr FpgaRegAddr FPGA_REG_MIX_STEP = 0x015;
constexpr FpgaRegAddr FPGA_REG_MANUAL_MIX = 0x016; /* T-bar mix level 0..1024 */
constexpr FpgaRegAddr FPGA_REG_SOFT_BORDER_A = 0x017;
constexpr FpgaRegAddr FPGA_REG_SOFT_BORDER_B = 0x019;
constexpr FpgaRegAddr FPGA_REG_MANUAL_POS_H = 0x01A; /* T-bar wipe position */
constexpr FpgaRegAddr FPGA_REG_MANUAL_POS_V = 0x01B;
constexpr FpgaRegAddr FPGA_REG_EFFECT_WIN_X = 0x01C; /* then y, width, height */
constexpr FpgaRegAddr FPGA_REG_EFFECT_WIN_Y = 0x01D;
constexpr FpgaRegAddr FPGA_REG_EFFECT_WIN_W = 0x01E;
constexpr FpgaRegAddr FPGA_REG_EFFECT_WIN_H = 0x01F;
constexpr FpgaRegAddr FPGA_REG_AUDIO_ROUTING = 0x025; /* bus of each output port */
constexpr FpgaRegAddr FPGA_REG_AUDIO_SOURCE = 0x026;  /* source channel of each delay port */
constexpr FpgaRegAddr FPGA_REG_AUDIO_MIX = 0x027;     /* mix masks of the buses */
constexpr FpgaRegAddr FPGA_REG_FILL_COLOR = 0x07E;
constexpr FpgaRegAddr FPGA_REG_GENERATOR = 0x07F;  /* 0 test pattern, 4 fill colour */
constexpr FpgaRegAddr FPGA_REG_OUT_TIMING = 0x080; /* 0x080..0x08A */
constexpr FpgaRegAddr FPGA_REG_MV_LINES = 0x090;   /* 0x090..0x092 */

/* Register 0x010 and 0x011 bits. */
constexpr uint32_t FPGA_TRANS_TAKE_START = 1u << 0;
constexpr uint32_t FPGA_TRANS_MANUAL_MIX = 1u << 1;
constexpr uint32_t FPGA_TRANS_MANUAL_WIPE = 1u << 2;
constexpr uint32_t FPGA_STATUS_DONE = 1u << 0;
constexpr uint32_t FPGA_STATUS_PINGPONG = 1u << 1;
constexpr uint32_t FPGA_STATUS_EXIT_MIX = 1u << 2;
constexpr uint32_t FPGA_STATUS_EXIT_WIPE = 1u << 3;

/* ---- Mixing layer L: register r is L << 8 | r ---- */
constexpr uint8_t FPGA_LAYER_CTRL = 0x00; /* bit 0 shown, bit 1 held, bit 8 interlaced */
constexpr uint8_t FPGA_LAYER_CROP_POS = 0x02;
constexpr uint8_t FPGA_LAYER_CROP_SIZE = 0x03;
constexpr uint8_t FPGA_LAYER_OUT_POS = 0x04;
constexpr uint8_t FPGA_LAYER_OUT_SIZE = 0x05;
constexpr uint8_t FPGA_LAYER_BORDER = 0x09;
constexpr uint8_t FPGA_LAYER_ALPHA = 0x0A;
constexpr uint8_t FPGA_LAYER_STATE = 0x0F;    /* bit 0 idle (read), bit 1 update hold */
constexpr uint8_t FPGA_LAYER_KEY_CTRL = 0x10; /* bit 0 chroma key, bit 1 luma key */
constexpr uint8_t FPGA_LAYER_CHROMA_COLOR = 0x11;
constexpr uint8_t FPGA_LAYER_KEY_PARAM_A = 0x12; /* then B, C */

inline FpgaRegAddr FPGA_LayerReg(uint8_t layer, uint8_t reg) {
    return FpgaRegAddr(layer << 8 | reg);
}

/* ---- Overlay window w (1..16): control, data port, position, size ---- */
inline FpgaRegAddr FPGA_OsdWinReg(uint8_t window) {
    return window < 11 ? FpgaRegAddr(window << 8 | 0x20) : FpgaRegAddr((window - 10) << 8 | 0x30);
}

/* ---- Colour block of input i: (i + 1) << 8 | 0x40 on, 0x41 + k values ---- */
inline FpgaRegAddr FPGA_ColorReg(uint8_t input, uint8_t reg) {
    return FpgaRegAddr((input + 1) << 8 | reg);
}

/* ---- Audio: unit n 0x24 enable, 0x26 gain, 0x28 meter; delay port p in
 * block p + 7: 0x27 control, 0x29 delay, 0x2A..0x2F echo taps ---- */
constexpr uint8_t FPGA_AUDIO_ENABLE = 0x24;
constexpr uint8_t FPGA_AUDIO_GAIN = 0x26;
constexpr uint8_t FPGA_AUDIO_METER = 0x28;
constexpr uint8_t FPGA_AUDIO_PORT_CTRL = 0x27;
constexpr uint8_t FPGA_AUDIO_PORT_DELAY = 0x29;
constexpr uint8_t FPGA_AUDIO_PORT_TAP = 0x2A;

inline FpgaRegAddr FPGA_AudioUnitReg(uint8_t unit, uint8_t reg) {
    return FpgaRegAddr(unit << 8 | reg);
}
inline FpgaRegAddr FPGA_AudioPortReg(uint8_t port, uint8_t reg) {
    return FpgaRegAddr((port + 7) << 8 | reg);
}

/* Reads the register, clears `clear`, sets `set`, writes it back. Nothing
 * guards the pair: only the main thread touches the registers. */
void FPGA_ModifyReg(FpgaRegAddr address, uint32_t clear, uint32_t set);
/* Sets or clears the bits of `mask`. */
void FPGA_SetRegBits(FpgaRegAddr address, uint32_t mask, int on);
