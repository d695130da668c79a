#pragma once
// The VAT book: its record types, the catalogue of fields a format column may show, the formats
// the firm defines (LibroIvaFormatos) and the firm's own codes some columns print.

#include <QList>
#include <QString>
#include <array>

enum TClaseLIva { LIvaVentas = 0, LIvaCompras = 1, LIvaRecibos = 2 };

struct TTotalesLIVA {
    int CantComprobantes = 0;
    // Indexes 1 to 88; the printed book uses 1 to 32, one per format column.
    std::array<long double, 89> ImportesTotales {};
};
void InicTotalesLIVA(TTotalesLIVA& totales);

struct TTitulosLIVA {
    QString NombreEmpresa;
    QString Titulo1;
    QString Titulo2;
    QString Titulo3;
    QString Domicilio;
    QString TituloRpt;
    QString Fecha;
    bool NumeracionConsecutiva = false;
    int NroPagOriginal = 1;
    int NroPagina = 1;
};

// One entry of the field catalogue. esImporte is 1 for amounts; dates carry 3, which is not an
// amount.
struct TCampoLibroIVA {
    QString CampoPantalla;
    QString NomCampo;
    quint8 Largo = 0;
    bool Negrita = false;
    quint8 EsImporte = 0;
    bool Totaliza = false;
};
// The 88 entries in their order (index 0 is entry 1).
const QList<TCampoLibroIVA>& CamposLibroIVA();

constexpr int kColumnasLibroIVA = 32;

struct TColumnaLIVA {
    QString Titulo;
    QString Campo;
    int Ancho = 10;
    bool Negrita = false;
    bool EsImporte = false;
    bool Totaliza = false;
};

struct TFormatoLIVA {
    qint64 Id = 0;
    QString NombreFormato;
    QString Titulo = QStringLiteral("Libro de IVA @CLASE");
    bool Apaisado = false;
    bool AnteponerLetraCompANro = false;
    std::array<TColumnaLIVA, kColumnasLibroIVA> Columnas {};
};

struct TFormatoLIVALista {
    qint64 Id = 0;
    QString NombreFormato;
};

QList<TFormatoLIVALista> ListaFormatosLIVA();
bool LeerFormatoLIVA(qint64 id, TFormatoLIVA& formato);
// Refusals with their boxes: an empty name ("Debe asignar un Nombre al Formato."), a new format
// named like one that exists, compared in upper case ("Ya Existe un Formato con ese Nombre.").
// The answer says which field to go back to.
enum class TGrabacionFormato { Grabado, NombreVacio, NombreRepetido, Fallo };
TGrabacionFormato GrabarFormatoLIVA(TFormatoLIVA& formato, bool nuevo);
bool BorrarFormatoLIVA(qint64 id);

// The firm's own codes, per document type, VAT condition and identity-document type.
enum class TCodigosPropios { Comprobantes, CondicionesIVA, TiposDocumento };

struct TCodigoPropio {
    qint64 Id = 0;
    int CodSistema = 0;
    QString NombreSistema;
    QString CodPropio;
};

// The defaults of the company when it has none, inserted once: the company's row of the lock
// table serialises two workstations opening the screen at the same time.
bool SembrarCodigosPropios(TCodigosPropios tabla, qint64 idEntidad);
QList<TCodigoPropio> LeerCodigosPropios(TCodigosPropios tabla, qint64 idEntidad);
// Writes every own code back by its id, in one transaction.
bool GrabarCodigosPropios(TCodigosPropios tabla, const QList<TCodigoPropio>& codigos);
