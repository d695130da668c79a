#pragma once
// The business records that documents, companies, users, cheques and ledger entries travel in
// between the data layers, the screens and the procedures of every subsystem.
//
// A record is a plain struct whose members all start empty: zero numbers, false, null dates and
// times, empty texts and the null character. `T{}` is therefore the cleared record, and a record is
// always cleared before it is filled, so whatever the filling routine does not set reads as empty.
//
// Text fields are QString but keep the length of their column: the table kTextos… beside each
// record gives it, and CortaTextos cuts a filled record to those lengths before it is used or
// written, so nothing relies on the server cutting a text. Secrets are the exception (see TRUsuario
// and TRFtp): a cut password is a different password.
//
// The fixed arrays are std::array, indexed from 0. AgregaRegistro puts a record in the first free
// slot and says when there is none, so a full array never loses or overwrites an entry silently.

#include "qmkRConj.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QTime>
#include <QtGlobal>
#include <array>
#include <cstddef>

// One text field of a record and the number of characters it holds.
template <class R> struct TextoFijo {
    QString R::*campo;
    int largo;
};

// Cuts every listed text of the record to the characters its column holds.
template <class R, std::size_t N> void Cortar(R& r, const TextoFijo<R> (&textos)[N])
{
    for (const TextoFijo<R>& t : textos) {
        QString& texto = r.*(t.campo);
        if (texto.size() > t.largo) {
            texto.truncate(t.largo);
            // Half a character outside Latin-1 would be worse than one character less.
            if (texto.back().isHighSurrogate())
                texto.chop(1);
        }
    }
}

// ---- Documents ----------------------------------------------------------------------------------

// Header of a document: a row of Facturas with some company data copied in.
struct TRComprobante {
    int IdComprobante = 0;
    int IdSubComprobante = 0;
    qint64 IdEntidad = 0;
    quint8 IdSucursal = 0;
    int IdPtoVta = 0;
    quint8 TipoComprobante = 0;
    QString NroPtoVta;
    QString NroComprobante;
    QDate Fecha;
    QDate Vence;
    QDate Vence2;
    int IdVendedor = 0;
    QString CodigoVendedor;
    int IdEmpresa = 0;
    QString CodigoEmpresa;
    QString NombreEmpresa;
    quint8 CodCondIva = 0;
    quint8 IdCondPago = 0;
    quint8 TipoDoc = 0;
    QString NroCUIT;
    QDate FechaPago;
    QDate FechaLibroIVA;
    double SubTotal = 0;
    double IVA = 0;
    double Total = 0;
    double TotalVto = 0;
    double Total2Vto = 0;
    double Saldo = 0;
    double SaldoCtaCte = 0;
    double PorcComisionVendedor = 0;
    double ImporteComisionVendedor = 0;
    quint8 PorTipoComprobante = 0;
    QString PorNroComprobante;
    quint8 CodigoProvincia = 0;
    int IdEmisor = 0;
    QString CodigoEmisor;
    double NetoGravado = 0;
    double NetoNoGravado = 0;
    QChar Divisa;
    int IdGarante = 0;
    QString CodigoGarante;
    QString DireccionEmpresa;
    QString LocalidadEmpresa;
    QString ProvinciaEmpresa;
    QString NroCompHasta;
    QString Descuentos;
    int IdCodigoEntregado = 0;
    QString CodigoEntregado;
    QString NombreEntregado;
    int IdCodigoRecibido = 0;
    QString CodigoRecibido;
    QString NombreRecibido;
    QDate FechaRecibido;
    QString Concepto;
    QString Responsable;
    QTime Hora;
    QString PaisEmpresa;
    double CostoGravadoTotal = 0;
    double CostoNoGravadoTotal = 0;
    double CotizacionDivisa = 0;
    double TotalCierreTarjetas = 0;
    double TotalCierreContado = 0;
    double TotalCierreDivisa = 0;
    double TotalCierreCheques = 0;
    double ImpRetPercImpInternos = 0;
    double ImpRetPercUnitaria = 0;
    double ImpRetPercIngBrutos = 0;
    double ImpRetPercGanancias = 0;
    double ImpRetPercIVA = 0;
    double TotalOtrosTributos = 0;
    bool AfectoStock = false;
    QString CAIE;
    QDate CAIEVto;
    quint8 Estado = 0;
    int IdUsuario = 0;
    bool EsFE = false;
    bool EsFiscal = false;

    friend bool operator==(const TRComprobante&, const TRComprobante&) = default;
};

inline constexpr TextoFijo<TRComprobante> kTextosRComprobante[] = {
    { &TRComprobante::NroPtoVta, 4 },
    { &TRComprobante::NroComprobante, 20 },
    { &TRComprobante::CodigoVendedor, 10 },
    { &TRComprobante::CodigoEmpresa, 10 },
    { &TRComprobante::NombreEmpresa, 40 },
    { &TRComprobante::NroCUIT, 20 },
    { &TRComprobante::PorNroComprobante, 10 },
    { &TRComprobante::CodigoEmisor, 10 },
    { &TRComprobante::CodigoGarante, 10 },
    { &TRComprobante::DireccionEmpresa, 40 },
    { &TRComprobante::LocalidadEmpresa, 20 },
    { &TRComprobante::ProvinciaEmpresa, 20 },
    { &TRComprobante::NroCompHasta, 10 },
    { &TRComprobante::Descuentos, 10 },
    { &TRComprobante::CodigoEntregado, 10 },
    { &TRComprobante::NombreEntregado, 40 },
    { &TRComprobante::CodigoRecibido, 10 },
    { &TRComprobante::NombreRecibido, 40 },
    { &TRComprobante::Concepto, 80 },
    { &TRComprobante::Responsable, 20 },
    { &TRComprobante::PaisEmpresa, 20 },
    { &TRComprobante::CAIE, 20 },
};

// Lists of affected documents and batches.
using TARComprobante = std::array<TRComprobante, 255>;

// An unpaid document offered for a collection or payment, with what is applied to it now.
struct TRComprobanteImpago {
    TRComprobante C;
    double ImporteAImputar = 0;
    double SaldoRestante = 0;
    double PorcAPagar = 0;
    quint8 EstadoPos = 0;

    friend bool operator==(const TRComprobanteImpago&, const TRComprobanteImpago&) = default;
};

// Passed between invoicing, the collection and payment screens and the application dialog.
using TAComprobantesImpagos = std::array<TRComprobanteImpago, 100>;

// One other tax, perception or withholding of a document (a row of
// ComprobantesFacturasOtrosTributos).
struct TROtrosTributos {
    int IdOT = 0;
    qint64 IdEntidad = 0;
    quint8 IdSucursal = 0;
    int IdPtoVta = 0;
    int IdComp = 0;
    quint8 IdTipoAnticipoTributo = 0;
    int IdCompCertif = 0;
    quint8 TipoCompCertif = 0;
    int IdEmpresa = 0;
    QDate Fecha;
    int IdEmisor = 0;
    quint8 IdTributo = 0;
    quint16 IdGrupoAFIP = 0;
    quint16 IdAgentePercRet = 0;
    quint8 IdProv = 0;
    bool EsInscripto = false;
    bool EsDevolucion = false;
    bool EsCptoNoGravado = false;
    QString CodigoImpuesto;
    QString CodigoRegimen;
    QString Concepto;
    quint8 IdTasaIVA = 0;
    double PorcAlicuotaIVA = 0;
    double Porc = 0;
    double BaseImp = 0;
    double Importe = 0;

    friend bool operator==(const TROtrosTributos&, const TROtrosTributos&) = default;
};

inline constexpr TextoFijo<TROtrosTributos> kTextosROtrosTributos[] = {
    { &TROtrosTributos::CodigoImpuesto, 10 },
    { &TROtrosTributos::CodigoRegimen, 20 },
    { &TROtrosTributos::Concepto, 50 },
};

using TAROtrosTributos = std::array<TROtrosTributos, 255>;

// One VAT-rate line of a document (a row of ComprobantesTasasIva).
struct TRCompIVA {
    int IdCompTasasIVA = 0;
    int IdComprobante = 0;
    quint8 IdTasaIVA = 0;
    double PorcIVA = 0;
    double BaseImp = 0;
    double ImpNoGrabado = 0;
    double ImporteIVA = 0;

    friend bool operator==(const TRCompIVA&, const TRCompIVA&) = default;
};

// One line per VAT rate.
using TARCompIVA = std::array<TRCompIVA, 10>;

// One document line (a row of Ventas).
struct TRCompDetalle {
    int IdVenta = 0;
    qint64 IdEntidad = 0;
    quint16 IdSucursal = 0;
    int IdPtoVta = 0;
    int IdComprobante = 0;
    int IdEmisor = 0;
    QString CodigoEmisor;
    quint8 TipoComprobante = 0;
    quint16 NroDeRenglon = 0;
    int IdEmpresa = 0;
    int IdArticulo = 0;
    QString CodigoArticulo;
    int IdArtBase = 0;
    QDate Fecha;
    QTime Hora;
    int IdProveedor = 0;
    quint16 IdTipoPrecio = 0;
    QString CodigoArticuloExtenso;
    QString DescripcionArticulo;
    double Cantidad = 0;
    double Paquetes = 0;
    quint8 IdUnidadMedida = 0;
    double Precio = 0;
    double PrecioCosto = 0;
    int IdVendedor = 0;
    QString CodigoVendedor;
    quint16 Rubro = 0;
    QChar Divisa;
    QChar DivisaArticulo;
    double CotizacionDivisa = 0;
    double ComisionVendedor = 0;
    int IdDespacho = 0;
    QString Despacho;
    QString Origen;
    QString Aduana;
    double Descuento = 0;
    QString DescuentoStr;
    double PrecioBruto = 0;
    double Piezas = 0;
    QDate FechaDesde;
    QDate FechaHasta;
    QDate FechaVence;
    double NetoGravado = 0;
    double NetoNoGravado = 0;
    quint8 IdTasaIva = 0;
    double PorcIVA = 0;
    double ImporteIVA = 0;
    double ImpInternoFijoImporte = 0;
    double ImpInternoPorc = 0;
    double ImpInternoPorcImporte = 0;
    double NetoComputable = 0;
    double NetoNoComputable = 0;
    double DescuentoTotal = 0;
    QString NroSerie;
    QString Observacion;
    double CostoNoGravado = 0;
    double RecargoPublico = 0;
    double Peso = 0;
    bool AfectoStock = false;
    quint16 IdDeposito = 0;
    quint8 Estado = 0;

    friend bool operator==(const TRCompDetalle&, const TRCompDetalle&) = default;
};

inline constexpr TextoFijo<TRCompDetalle> kTextosRCompDetalle[] = {
    { &TRCompDetalle::CodigoEmisor, 10 },
    { &TRCompDetalle::CodigoArticulo, 20 },
    { &TRCompDetalle::CodigoArticuloExtenso, 20 },
    { &TRCompDetalle::DescripcionArticulo, 120 },
    { &TRCompDetalle::CodigoVendedor, 10 },
    { &TRCompDetalle::Despacho, 20 },
    { &TRCompDetalle::Origen, 20 },
    { &TRCompDetalle::Aduana, 10 },
    { &TRCompDetalle::DescuentoStr, 20 },
    { &TRCompDetalle::NroSerie, 20 },
    { &TRCompDetalle::Observacion, 40 },
};

// The lines of one document: a document has at most 128.
using TARCompDetalle = std::array<TRCompDetalle, 128>;

// ---- Users and accounts -------------------------------------------------------------------------

// An application user (a row of Usuarios).
struct TRUsuario {
    int IdUsuario = 0;
    QDate FechaAlta;
    QString Usuario;
    QString Nombre;
    // As the users table keeps it: the stored hash of a row read from the table, the password as
    // typed in a record about to be inserted. Never cut: either way a cut value no longer matches.
    QString PassW;
    quint8 IdPerfil = 0;
    int IdEmpVendedor = 0;
    bool FiltraSisXVendedor = false;
    bool FiltraSisXEntActiva = false;
    bool FiltraSisXSucActiva = false;
    bool EsSoloDisplayArticulos = false;
    quint8 Estado = 0;

    friend bool operator==(const TRUsuario&, const TRUsuario&) = default;
};

// PassW (60) is left out on purpose; the users data layer refuses a password that does not fit.
inline constexpr TextoFijo<TRUsuario> kTextosRUsuario[] = {
    { &TRUsuario::Usuario, 60 },
    { &TRUsuario::Nombre, 60 },
};

// The session user: filled by the login and completed from Usuarios; empty (id 0) before a login.
extern TRUsuario UsuarioActivo;

// What the utility units ask of the session user: its id and its user name (`Usuario`).
int GetIdUsuarioActivo();
QString GetUsuarioActivo();

// An FTP account.
struct TRFtp {
    QString Server;
    quint16 Port = 0;
    QString User;
    // Never cut, like TRUsuario::PassW.
    QString Psw;
    QString PathInic;

    friend bool operator==(const TRFtp&, const TRFtp&) = default;
};

inline constexpr TextoFijo<TRFtp> kTextosRFtp[] = {
    { &TRFtp::Server, 80 },
    { &TRFtp::User, 40 },
    { &TRFtp::PathInic, 80 },
};

// ---- Companies ----------------------------------------------------------------------------------

// A company of any class (a row of Empresas). The company export file lays it out byte by byte;
// that layout belongs to the file's reader and writer, not to this struct.
struct TREmpresa {
    int IdEmpresa = 0;
    qint64 IdEntidad = 0;
    quint8 IdSucursal = 0;
    QString Codigo;
    QString Nombre;
    QString Direccion;
    QString Expreso;
    quint8 CodigoProvincia = 0;
    QString Provincia;
    QString Localidad;
    QString Telefono;
    QString Telefono2;
    QString Telefono3;
    QString Telefono4;
    QString CodPostal;
    QString Contacto;
    QString Contacto2;
    QString Contacto3;
    QString Contacto4;
    double PorcComisionVenta = 0;
    double Recargo = 0;
    quint8 Lista = 0;
    int IdListaEspecial = 0;
    quint8 CodCondIVA = 0;
    quint8 IdCondPago = 0;
    quint8 TipoDocumento = 0;
    QString CUIT;
    int Id_Cobrador = 0;
    QString Cod_Cobrador;
    QString CodigoParaElCliente;
    // Class letter, tested against a SetOfClasesEmpresas by its character code.
    QChar Clase;
    int IdCategoria = 0;
    QString Descuento;
    bool CuentaCC = false;
    QChar Divisa;
    quint8 TipoPrecio = 0;
    int Id_Vendedor = 0;
    QString CodigoVendedor;
    double PorcComisionVendedor = 0;
    QDate FechaCreacion;
    QDate FechaUltimaOper;
    QDate FechaCambioDatos;
    bool TieneMensaje = false;
    double ComisionCobrador = 0;
    int Id_Garante = 0;
    QString Cod_Garante;
    QString Rubro;
    double LimiteCtaCte = 0;
    quint8 TIngBrutos = 0;
    QString NroIngBrutos;
    QString FAX;
    QString Horario;
    double Interes = 0;
    int Id_Transporte = 0;
    QString Cod_Transporte;
    double SueldoTransporte = 0;
    QString Observaciones;
    QString Actividad;
    QString CuentaBancaria;
    QString CodigoZona;
    QString NombreFantasia;
    QString EMail;
    QString EMail2;
    QString EMailCC;
    QString PaginaWeb;
    quint16 IdPais = 0;
    QString Pais;
    quint8 Estado = 0;
    double SaldoCtaCteTMP = 0;

    friend bool operator==(const TREmpresa&, const TREmpresa&) = default;
};

inline constexpr TextoFijo<TREmpresa> kTextosREmpresa[] = {
    { &TREmpresa::Codigo, 10 },
    { &TREmpresa::Nombre, 120 },
    { &TREmpresa::Direccion, 60 },
    { &TREmpresa::Expreso, 80 },
    { &TREmpresa::Provincia, 20 },
    { &TREmpresa::Localidad, 60 },
    { &TREmpresa::Telefono, 20 },
    { &TREmpresa::Telefono2, 20 },
    { &TREmpresa::Telefono3, 20 },
    { &TREmpresa::Telefono4, 20 },
    { &TREmpresa::CodPostal, 8 },
    { &TREmpresa::Contacto, 60 },
    { &TREmpresa::Contacto2, 60 },
    { &TREmpresa::Contacto3, 60 },
    { &TREmpresa::Contacto4, 60 },
    { &TREmpresa::CUIT, 20 },
    { &TREmpresa::Cod_Cobrador, 10 },
    { &TREmpresa::CodigoParaElCliente, 30 },
    { &TREmpresa::Descuento, 8 },
    { &TREmpresa::CodigoVendedor, 10 },
    { &TREmpresa::Cod_Garante, 10 },
    { &TREmpresa::Rubro, 20 },
    { &TREmpresa::NroIngBrutos, 15 },
    { &TREmpresa::FAX, 15 },
    { &TREmpresa::Horario, 30 },
    { &TREmpresa::Cod_Transporte, 10 },
    { &TREmpresa::Observaciones, 40 },
    { &TREmpresa::Actividad, 30 },
    { &TREmpresa::CuentaBancaria, 30 },
    { &TREmpresa::CodigoZona, 10 },
    { &TREmpresa::NombreFantasia, 40 },
    { &TREmpresa::EMail, 80 },
    { &TREmpresa::EMail2, 80 },
    { &TREmpresa::EMailCC, 80 },
    { &TREmpresa::PaginaWeb, 40 },
    { &TREmpresa::Pais, 60 },
};

// Sort orders of company lists.
enum TEmpresasOrdenadasX : quint8 {
    EmpOrdXSinOrden,
    EmpOrdXId,
    EmpOrdXCodigo,
    EmpOrdXNombre,
    EmpOrdXNroCuit
};

// A delivery place of a company (a row of Empresas_LugaresEntrega).
struct TRLugarEntrega {
    int IdEmpLugEntrega = 0;
    int IdEmpresa = 0;
    QString Codigo;
    QString Descripcion;
    quint16 IdPais = 0;
    QString Pais;
    quint8 CodigoProvincia = 0;
    QString Provincia;
    QString Localidad;
    QString CodPostal;
    QString Direccion;
    QString CalleEntre1;
    QString CalleEntre2;
    QString Barrio;
    QString Manzana;
    QString Torre;
    QString Piso;
    QString UF;
    QString Expreso;
    QString Telefonos;
    QString Horario;
    QString Contacto;
    int Id_Transporte = 0;
    QString Cod_Transporte;
    int Id_Zona = 0;
    double Latitud = 0;
    double Longuitud = 0;
    double Elevacion = 0;
    QString Observaciones;
    quint8 Estado = 0;

    friend bool operator==(const TRLugarEntrega&, const TRLugarEntrega&) = default;
};

inline constexpr TextoFijo<TRLugarEntrega> kTextosRLugarEntrega[] = {
    { &TRLugarEntrega::Codigo, 10 },
    { &TRLugarEntrega::Descripcion, 60 },
    { &TRLugarEntrega::Pais, 60 },
    { &TRLugarEntrega::Provincia, 60 },
    { &TRLugarEntrega::Localidad, 60 },
    { &TRLugarEntrega::CodPostal, 20 },
    { &TRLugarEntrega::Direccion, 60 },
    { &TRLugarEntrega::CalleEntre1, 60 },
    { &TRLugarEntrega::CalleEntre2, 60 },
    { &TRLugarEntrega::Barrio, 60 },
    { &TRLugarEntrega::Manzana, 60 },
    { &TRLugarEntrega::Torre, 60 },
    { &TRLugarEntrega::Piso, 60 },
    { &TRLugarEntrega::UF, 60 },
    { &TRLugarEntrega::Expreso, 80 },
    { &TRLugarEntrega::Telefonos, 20 },
    { &TRLugarEntrega::Horario, 40 },
    { &TRLugarEntrega::Contacto, 40 },
    { &TRLugarEntrega::Cod_Transporte, 10 },
    { &TRLugarEntrega::Observaciones, 200 },
};

// ---- Treasury -----------------------------------------------------------------------------------

// Kind of a collection operation.
enum TOperCobranza : quint8 { TOCCobro, TOCPago, TOCDepBco, TOCVtaChq };

// One cheque (a row of Cheques).
struct TRCheque {
    int Id_Cheque = 0;
    qint64 Id_Entidad = 0;
    quint8 Id_Sucursal = 0;
    int Id_PtoVta = 0;
    QString NroPtoVta;
    QString NroInterno;
    QString NroCheque;
    int Id_EntregadoA = 0;
    QString CodigoEntregadoA;
    QString EntregadoA;
    quint8 CompEgresoTipo = 0;
    QString CompEgresoSuc;
    QString CompEgresoNro;
    QString ImporteTexto;
    int Id_EntidadBancaria = 0;
    int Id_Chequera = 0;
    int Id_BancoPropio = 0;
    QString CodigoBanco;
    QString Banco;
    bool EnCartera = false;
    QDate FechaConciliacion;
    QDate FechaRecibido;
    QDate FechaEgreso;
    QDate FechaDeposito;
    int Id_RecibidoDe = 0;
    QString CodigoRecibidoDe;
    QString RecibidoDe;
    int Id_Comprobante_Ingreso = 0;
    int Id_Comprobante_Egreso = 0;
    quint8 CompIngresoTipo = 0;
    QString CompIngresoSuc;
    QString CompIngresoNro;
    double Importe = 0;
    QString ConceptoIngreso;
    QString ConceptoEgreso;
    QString CodigoPostal;
    QString CodigoPtoVtaBco;
    QString CodigoClearing;
    bool NoALaOrden = false;
    QChar Divisa;
    double Cotizacion = 0;
    quint8 Clase = 0;
    bool EsPropio = false;
    QString FirmanteCUIT1;
    QString FirmanteNombre1;
    QDate FechaRechazo;
    int Id_ComprobanteRechazo = 0;
    QString ResponsableIngreso;
    QString ResponsableEgreso;
    QString ResponsableConciliacion;
    bool EsElectronico = false;
    quint8 Estado = 0;

    friend bool operator==(const TRCheque&, const TRCheque&) = default;
};

inline constexpr TextoFijo<TRCheque> kTextosRCheque[] = {
    { &TRCheque::NroPtoVta, 4 },
    { &TRCheque::NroInterno, 10 },
    { &TRCheque::NroCheque, 10 },
    { &TRCheque::CodigoEntregadoA, 10 },
    { &TRCheque::EntregadoA, 40 },
    { &TRCheque::CompEgresoSuc, 4 },
    { &TRCheque::CompEgresoNro, 10 },
    { &TRCheque::ImporteTexto, 15 },
    { &TRCheque::CodigoBanco, 10 },
    { &TRCheque::Banco, 40 },
    { &TRCheque::CodigoRecibidoDe, 10 },
    { &TRCheque::RecibidoDe, 40 },
    { &TRCheque::CompIngresoSuc, 4 },
    { &TRCheque::CompIngresoNro, 10 },
    { &TRCheque::ConceptoIngreso, 40 },
    { &TRCheque::ConceptoEgreso, 40 },
    { &TRCheque::CodigoPostal, 10 },
    { &TRCheque::CodigoPtoVtaBco, 4 },
    { &TRCheque::CodigoClearing, 4 },
    { &TRCheque::FirmanteCUIT1, 20 },
    { &TRCheque::FirmanteNombre1, 40 },
    { &TRCheque::ResponsableIngreso, 20 },
    { &TRCheque::ResponsableEgreso, 20 },
    { &TRCheque::ResponsableConciliacion, 20 },
};

// One current-account entry (a row of CCEmpre).
struct TRCCEmpre {
    int Id_CCEmpre = 0;
    qint64 Id_Entidad = 0;
    quint8 Id_Sucursal = 0;
    int Id_PtoVta = 0;
    int Id_Comprobante = 0;
    int Id_SubComprobante = 0;
    quint8 TipoComprobante = 0;
    QString NroPtoVta;
    QString NroComprobante;
    QDate Fecha;
    int Id_Empresa = 0;
    QString CodigoEmpresa;
    QString NombreEmpresa;
    QChar Divisa;
    double Cotizacion = 0;
    QString Concepto;
    double Importe = 0;
    bool Conciliado = false;
    int Id_Usuario = 0;
    quint8 Estado = 0;

    friend bool operator==(const TRCCEmpre&, const TRCCEmpre&) = default;
};

inline constexpr TextoFijo<TRCCEmpre> kTextosRCCEmpre[] = {
    { &TRCCEmpre::NroPtoVta, 4 },
    { &TRCCEmpre::NroComprobante, 10 },
    { &TRCCEmpre::CodigoEmpresa, 10 },
    { &TRCCEmpre::NombreEmpresa, 120 },
    { &TRCCEmpre::Concepto, 255 },
};

// The credit risk of one company, every amount in the company's currency.
struct TRRiesgoFinanciero {
    int IdEmpresa = 0;
    double LimiteCtaCte = 0;
    double SaldoCtaCte = 0;
    double ChequesEnCartera = 0;
    double ChequesEntregados = 0;
    double RemitosNoFacturados = 0;
    double ImporteOperacion = 0;
    double CreditoDisponible = 0;

    friend bool operator==(const TRRiesgoFinanciero&, const TRRiesgoFinanciero&) = default;
};

// How a document is paid: the document editor's programmatic entry takes one. A TipoMovCaja of 0
// asks for no payment.
struct TRFormaPago {
    quint8 TipoMovCaja = 0;
    QString TipoRubroCaja;
    QString Detalle;
    double Importe = 0;
    QChar Divisa;
    double Cotizacion = 0;
    int IdTarjeta = 0;
    QString NroCupon;
    QString NroIntTarjeta;
    int IdBanco = 0;
    int IdCheque = 0;

    friend bool operator==(const TRFormaPago&, const TRFormaPago&) = default;
};

inline constexpr TextoFijo<TRFormaPago> kTextosRFormaPago[] = {
    { &TRFormaPago::TipoRubroCaja, 1 },
    { &TRFormaPago::Detalle, 80 },
    { &TRFormaPago::NroCupon, 10 },
    { &TRFormaPago::NroIntTarjeta, 12 },
};

// Where an application of payments to unpaid documents was started.
enum TOrigenImputacion : quint8 { TOIFacturador, TOIMenu };

// ---- Clearing -----------------------------------------------------------------------------------

void LimpiaRComprobante(TRComprobante& r);
void LimpiaAComprobantes(TARComprobante& a);
void LimpiaAComprobantesImpagos(TAComprobantesImpagos& a);
void LimpiaARCompIVA(TARCompIVA& a);
void LimpiaRCompDetalle(TRCompDetalle& r);
void LimpiaACompDetalle(TARCompDetalle& a);
void LimpiaRUsuario(TRUsuario& r);
void LimpiaREmpresa(TREmpresa& r);
void LimpiaRLugarEntrega(TRLugarEntrega& r);
void LimpiaRCheque(TRCheque& r);
void LimpiaRCCEmpre(TRCCEmpre& r);

// ---- Has-data tests -----------------------------------------------------------------------------

// IdComprobante, NroPtoVta, NroComprobante, CodigoEmpresa, NombreEmpresa, TipoComprobante,
// IdEmpresa and Total rounded to a whole number, written one after another: true when anything but
// "0" characters is left. So a number "0000" or a Total of 0.4 is no data, a Total of 0.6 is.
bool TieneDatosRComprobante(const TRComprobante& c);
// True when any of the 100 documents has data.
bool TieneDatosAComprobantesImpagos(const TAComprobantesImpagos& a);
// The same test on IdComprobante, TipoComprobante, IdEmpresa and DescripcionArticulo only: a line
// with a quantity and a price but none of those has no data.
bool TieneDatosRCompDetalle(const TRCompDetalle& d);
// True when any of the 128 lines has data.
bool TieneDatosACompDetalle(const TARCompDetalle& a);

// ---- Text lengths -------------------------------------------------------------------------------

// Cuts every text field of the record to its length in the kTextos… table of its type.
void CortaTextos(TRComprobante& r);
void CortaTextos(TROtrosTributos& r);
void CortaTextos(TRCompDetalle& r);
void CortaTextos(TRUsuario& r);
void CortaTextos(TRFtp& r);
void CortaTextos(TREmpresa& r);
void CortaTextos(TRLugarEntrega& r);
void CortaTextos(TRCheque& r);
void CortaTextos(TRCCEmpre& r);
void CortaTextos(TRFormaPago& r);

// ---- Fixed arrays -------------------------------------------------------------------------------

// Stores the record in the first slot that is still exactly as cleared and gives its index in
// *posicion. False when every slot is taken: the array is left as it was and the caller must not
// go on as if the record had been kept. An empty record leaves its slot free for the next one.
template <class T, std::size_t N>
bool AgregaRegistro(std::array<T, N>& arreglo, const T& registro, int* posicion = nullptr)
{
    const T vacio {};
    for (std::size_t i = 0; i < N; ++i) {
        if (arreglo[i] == vacio) {
            arreglo[i] = registro;
            if (posicion)
                *posicion = int(i);
            return true;
        }
    }
    return false;
}

// ---- Document types -----------------------------------------------------------------------------

// The letter of a document type: 'A', 'B', 'C', 'E', 'X' or 'M'; porDefecto for a type without one.
QChar LetraDeComprobante(quint8 tipo, QChar porDefecto);
