#pragma once
// The report engine's own PDF writer.
//
// A laid-out report is written as PDF directly: every text in one of the viewer's standard fonts
// (Helvetica, Times, Courier, which the program's Arial, Times New Roman and Courier New resolve to
// metric twins of), lines, frames and pictures. It is many times faster than painting the pages
// through Qt's PDF device, which embeds the font and measures every text again.
//
// Only reports it can write exactly are written: a text in another font, at a pixel size, underlined,
// or with a character the standard fonts' encoding (Windows-1252) lacks, makes it give up before
// anything is written, and the caller paints the report through Qt instead.

#include <QString>

#include <memory>

class QIODevice;
struct TPaginaReporte;
struct TReporteCompuesto;

// Writes the whole report to `salida`. False, with `motivo`, when the report holds something it
// does not write (nothing then reaches `salida`) or when `salida` refuses the bytes.
bool EscribirPdfReporte(const TReporteCompuesto& reporte, QIODevice& salida, QString* motivo = nullptr);

// The same file written while the report is laid out: each page reaches `salida` as soon as it is
// given, so the pages need not be kept. `disenio` gives the title and the paper; its pages are not
// read. Giving up here leaves the earlier pages already written: the caller starts the file again.
class TPdfPorPaginas {
public:
    TPdfPorPaginas(const TReporteCompuesto& disenio, QIODevice& salida);
    ~TPdfPorPaginas();
    TPdfPorPaginas(const TPdfPorPaginas&) = delete;
    TPdfPorPaginas& operator=(const TPdfPorPaginas&) = delete;

    // False, with Motivo(), when the page holds something this writer does not write or when
    // `salida` refuses the bytes (FallaSalida()).
    bool Pagina(const TPaginaReporte& pagina);
    // The fonts, pictures and indexes after the last page; a report without pages gets a blank one.
    bool Terminar();
    QString Motivo() const;
    bool FallaSalida() const;

private:
    struct Datos;
    std::unique_ptr<Datos> d;
};
