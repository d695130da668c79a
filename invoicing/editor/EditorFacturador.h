#pragma once
// The open document editor without its window: the kind, the flags and fields every procedure of
// the editor reads, the draft it works on and the interaction it asks through. The window of the
// editor (nv_invoicing_ui) holds one and shows it; silent, batch and programmatic callers use one
// alone. Only one editor is open at a time: FacturadorAbierto() answers it, nullptr when none is,
// and then every procedure that works on the open editor does nothing.

#include "Facturador.h"
#include "InteraccionFacturador.h"
#include "Registros.h"
#include "RegistrosArticulos.h"

#include <QChar>
#include <QSqlDatabase>
#include <memory>

class TEditorFacturador {
public:
    // The editor of that kind on the connection (the program's one when none is given); it becomes
    // the open editor unless one already is.
    explicit TEditorFacturador(TFacturador tipo, QSqlDatabase db = QSqlDatabase());
    ~TEditorFacturador();
    TEditorFacturador(const TEditorFacturador&) = delete;
    TEditorFacturador& operator=(const TEditorFacturador&) = delete;

    QSqlDatabase conexion() const { return m_db; }

    // The dialogs the editor's procedures ask through (owned). A shown editor given none asks through
    // the program's dialogs; a silent one, or one that may not show dialogs (MuestraDlgs false),
    // takes every question as cancelled.
    void setInteraccion(std::unique_ptr<TInteraccionFacturador> interaccion);
    TInteraccionFacturador* interaccion() const;
    // The lines grid (not owned); none for an editor without window.
    void setGrilla(TGrillaFacturador* grilla) { m_grilla = grilla; }
    TGrillaFacturador* grilla() const { return m_grilla; }
    // The editor's window (not owned); none for an editor without window.
    void setVentana(TVentanaFacturador* ventana) { m_ventana = ventana; }
    TVentanaFacturador* ventana() const { return m_ventana; }
    // The grid's pending cell change, posted through the line procedures; nothing without a grid.
    void procesarColumnaRenglon();
    // Without a grid the procedures act as on the last column.
    bool esUltimaColumna() const;

    // The branch's decimals and the kind's branch options.
    void leerSucursal();
    // Removes the drafts of editors that have gone (see ComprobanteTmp.h).
    bool BorraTmpVencidos();
    // Creates the editor's draft, stamped at once; a purchase kind also gets an empty table of
    // scanned images. False when no draft could be made (IdCompTmp stays 0).
    bool CreaComprobanteTmp();
    // The periodic stamp of the draft (every 10 seconds while the editor is open).
    bool EstampaComprobanteTmp();
    // The editor prepared for a new document: the branch read again, the document's fields and
    // flags reset, drafts of gone editors purged and a new draft made. The window prepares its own
    // part after it. False when no draft could be made.
    bool InicFacturador();

    // ---- Fields ----
    TFacturador TipoFacturador;
    TModoEdicionFacturador ModoEdicionFact = TMEFNormal;
    int IdPtoVtaDef = 0;
    int CDP = 2; // decimals of prices, units and pieces of the branch
    int CDU = 2;
    int CDZ = 2;
    QChar DivisaAlFact = u'P';
    QChar DivisaEq = u'D';
    double CotizacionDivisaEq = 0;
    double CantidadTmpByLoop = 0;
    // The general VAT rate as a fraction, kept for VAT of non-registered customers.
    double TasaIVAGeneral = 0;
    qint64 IdCompTmp = 0;
    qint64 IdUltCompGenerado = 0;
    qint64 IdCompEdit = 0;
    // The lines grid's current line (Id_TmpCompDet); 0 for none.
    qint64 IdRenglonActual = 0;
    // The article last read for a line, and the company of the document.
    TRArticulo Art;
    TREmpresa Emp;
    // The base document the draft was made from.
    qint64 IdCompOri = 0;
    // The single customs dispatch of an internal stock movement; 0 for none.
    int IdDespachoUnico = 0;

    bool ShowForm = true;
    bool EsFacturadorXParametro = false;
    bool InicializoComp = false;
    bool ProcesandoComprobanteBase = false;
    bool EsEdit = false;
    bool EsCompra = false;
    bool EsExpress = false;
    bool EsImprimible = false;
    bool EsConcepto = false;
    bool EsMovIntStk = false;
    bool CambioDBGrid = false;
    bool YaAplicoRecargo = false;
    bool MuestraDlgs = true;
    bool DescuentoCompuestoEnDetalle = false;
    bool EstaUsandoArtsByLoop = false;
    bool BajaStockSoloConRemito = false;
    // The last scan was a composite code.
    bool TieneCodigoCompuesto = false;
    // The draft invoices a batch of delivery notes together.
    bool EsFacturacionAgrupadaDeRemitos = false;

private:
    QSqlDatabase m_db;
    mutable std::unique_ptr<TInteraccionFacturador> m_interaccion;
    TGrillaFacturador* m_grilla = nullptr;
    TVentanaFacturador* m_ventana = nullptr;
};

TEditorFacturador* FacturadorAbierto();
// The open editor when it has a draft; nullptr otherwise.
TEditorFacturador* FacturadorConBorrador();
