/*
 * The read-modify-write helpers of the register accessors. Each one reads
 * the FPGA: there is no cache of register values, so a field the FPGA or
 * another writer changed is never written back stale.
 */
#include "core/fpga_regs.h"

void FPGA_ModifyReg(FpgaRegAddr address, uint32_t clear, uint32_t set) {
    uint32_t v = FPGA_ReadReg(address);
    FPGA_WriteReg(address, (v & ~clear) | set);
}

void FPGA_SetRegBits(FpgaRegAddr address, uint32_t mask, int on) {
    FPGA_ModifyReg(address, mask, on ? mask : 0);
}
