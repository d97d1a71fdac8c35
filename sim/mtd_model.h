/*
 * The FPGA's configuration flash as the processor sees it, /dev/mtd0. The
 * node exists only once the m25p80 kernel module has been loaded.
 */
#pragma once

/* True once "insmod /system/lib/modules/m25p80.ko" has run on this board. */
bool mtd_model_loaded();
