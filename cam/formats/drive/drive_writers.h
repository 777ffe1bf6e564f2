// The writers of the drive targets (one file each) and their rules beyond
// the caps. Only drive_target.cpp's rows call them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "cam/formats/drive/drive_target.h"

namespace orvane {

void WriteCsv(const DriveExport& e, TextOut& out);
void WriteText(const DriveExport& e, TextOut& out);
void WriteCodesys(const DriveExport& e, TextOut& out);
void WriteCodesys2d(const DriveExport& e, TextOut& out);
void WriteCodesysXyva(const DriveExport& e, TextOut& out);
void WriteTwincat(const DriveExport& e, TextOut& out);
void WriteS71500t(const DriveExport& e, TextOut& out);
void WriteLogix(const DriveExport& e, TextOut& out);
void WriteKas(const DriveExport& e, TextOut& out);
void WriteSew(const DriveExport& e, TextOut& out);
void WriteLenze(const DriveExport& e, TextOut& out);
void WriteGalil(const DriveExport& e, TextOut& out);
void WriteTechnosoft(const DriveExport& e, TextOut& out);
void WriteIsg(const DriveExport& e, TextOut& out);

std::optional<std::string> CheckKasTable(const DriveTable& t);
std::optional<std::string> CheckGalil(const TableDescription& d, double range, std::size_t entries);
std::optional<std::string> CheckTechnosoft(const TableDescription& d, double range, std::size_t entries);
std::optional<std::string> CheckIsgTable(const DriveTable& t);

// The master step of an equidistant table in master counts: R·scale / (N or N − 1).
double MasterStepCounts(const TableDescription& d, double range, std::size_t entries);

}  // namespace orvane
