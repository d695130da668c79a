#include "FrmDatosNumeradores.h"

#include "AplicaPermisos.h"
#include "DlgCAI.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModComprobantesNumeracion.h"
#include "DtModDatosNumeradores.h"
#include "MemoDlg.h"
#include "NotaDlg.h"
#include "RegistroEntidad.h"
#include "TiposComprobantes.h"
#include "qmkAppMessage.h"
#include "qmkForms.h"
#include "qmkMensajes.h"
#include "qmkReporte.h"
#include "qmkString.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// What a row of types carries.
enum Control : quint8 {
    cNumero = 1,
    cCopias = 2,
    cPrev = 4,
    cPdf = 8,
    cPrn = 16,
    cNota = 32,
    cCai = 64,
    cCopiasOcultas = 128,
};

struct TFila {
    const char* etiqueta;
    quint8 tipo;
    quint8 controles;
};

constexpr quint8 kLegal = cNumero | cCopias | cPrev | cPdf | cPrn | cNota;
constexpr quint8 kInterno = cNumero | cCopias | cPrev | cPdf | cPrn | cNota | cCopiasOcultas;

const TFila kLegales[] = {
    { "Facturas A", 12, kLegal | cCai },
    { "Facturas B", 13, kLegal | cCai },
    { "Facturas C", 14, kLegal },
    { "Notas de Crédito A", 18, kLegal | cCai },
    { "Notas de Crédito B", 19, kLegal | cCai },
    { "Notas de Crédito C", 20, kLegal },
    { "Notas de Débito A", 15, kLegal | cCai },
    { "Notas de Débito B", 16, kLegal | cCai },
    { "Notas de Débito C", 17, kLegal },
    { "Recibos A", 24, kLegal | cCai },
    { "Recibos B", 29, kLegal | cCai },
    { "Recibos C", 30, kLegal },
    { "Facturas E", 44, kLegal | cCai },
    { "Notas de Crédito E", 46, kLegal | cCai },
    { "Notas de Débito E", 45, kLegal | cCai },
    { "Ticket", 2, kLegal },
    { "Remitos", 25, kLegal | cCai },
};

const TFila kInternos[] = {
    { "Nota de Pedido", 6, kLegal },
    { "Presupuesto", 22, kLegal },
    { "Producción", 43, kLegal },
    { "Orden de Pago", 5, kLegal },
    { "Recibos X", 90, kLegal },
    { "Proyectos", 121, kInterno },
    { "Orden de Compra", 10, kInterno },
    { "Orden de Trabajo", 126, kInterno },
    { "Intereses", 57, kInterno },
    { "Movimiento de Stock", 122, kInterno },
    { "Débito Cta.Cte.", 111, cNumero },
    { "Crédito Cta.Cte.", 112, cNumero },
    { "VEP", 102, cNumero },
    { "Ingreso de Stock", 84, cNumero },
    { "Egreso de Stock", 85, cNumero },
    { "Cobro", 42, cNumero },
    { "Cheque", 96, cNumero },
};

const TFila kRetenciones[] = {
    { "Retención IB Pagos", 105, cNumero | cCopias | cPrev | cPdf | cPrn },
    { "Ret.Ganacias Pagos (Certs.Sicore) :", 100, cNumero | cCopias | cPrev | cPdf | cPrn },
};

const TFila kCaja[] = {
    { "Cierre de Caja", 101, cNumero | cCopias | cPrn },
    { "Caja Retiro", 108, cNumero | cCopias | cPrn },
    { "Caja Aporte", 109, cNumero | cCopias | cPrn },
    { "Venta Cheques", 110, cNumero | cCopias | cPrn },
    { "Transf.Bco.Cobro", 104, cNumero | cCopias | cPrn },
    { "Transf.Bco.Pago", 107, cNumero | cCopias | cPrn },
    { "Depósito en Banco", 106, cNumero | cCopias | cPrn },
};

constexpr quint8 kTipoRetencionIB = 105;
constexpr quint8 kTipoReciboX = 90;

// The three types of a letter: invoice, debit note, credit note.
const QList<QList<int>> kSeriesLetra { { 12, 15, 18 }, { 13, 16, 19 }, { 14, 17, 20 }, { 44, 45, 46 } };
const QList<int> kNotasVenta { 15, 16, 17, 18, 19, 20, 45, 46 };

const QStringList kPrefijosPDF { QStringLiteral("@FECHAACTUAL"), QStringLiteral("@NOMBREEMISOR"),
    QStringLiteral("@NOMBREFANTASIAEMISOR"), QStringLiteral("@CUITEMISOR"), QStringLiteral("@CODIGOCLIENTE"),
    QStringLiteral("@PRIMERLETRANOMCLIENTE"), QStringLiteral("@NOMBRECLIENTE"), QString(),
    QStringLiteral("@FECHACOMPROBANTE"), QStringLiteral("@DIACOMPROBANTE"), QStringLiteral("@MESCOMPROBANTE"),
    QStringLiteral("@MESNOMCOMPROBANTE"), QStringLiteral("@AÑOCOMPROBANTE"), QStringLiteral("@FECHAVTOCOMPROBANTE"),
    QStringLiteral("@TIPOCOMPROBANTE"), QStringLiteral("@NROCOMPROBANTE"), QStringLiteral("@COMPROBANTE"),
    QStringLiteral("@CONCEPTOCOMPROBANTE") };

// The controls of one type.
struct TControlesTipo {
    quint8 tipo = 0;
    QWidget* panel = nullptr;
    QSpinBox* numero = nullptr;
    QSpinBox* copias = nullptr;
    QCheckBox* prev = nullptr;
    QCheckBox* pdf = nullptr;
    QToolButton* prn = nullptr;
    QToolButton* nota = nullptr;
    QToolButton* cai = nullptr;
    bool copiasOcultas = false;
};

class TFrmDatosNumeradores : public DialogoBase {
public:
    TFrmDatosNumeradores()
        : DialogoBase(PropietarioDialogo(), false)
    {
        setObjectName(QStringLiteral("FrmDatosNumeradores"));
        setWindowTitle(QStringLiteral("Configurar Númeradores"));
        for (const char* nombre :
            { "ActEmiteGuiaTransporte", "ActDatosAgentePercRet", "ActUsaProyectos", "ActPedidosOrdenCompra" }) {
            auto* a = new QAction(this);
            a->setObjectName(QLatin1String(nombre));
            m_acciones.insert(QLatin1String(nombre), a);
        }
        construir();
    }

    // Steps of the opening that follow the user's rights.
    void iniciar()
    {
        m_ptosVtas = GetPuntosDeVentaNumeradores();
        m_cmbPtoVta->blockSignals(true);
        for (const TRPtoVtaNumeradores& p : std::as_const(m_ptosVtas))
            m_cmbPtoVta->addItem(p.NroYDesc, p.IdPtoVta);
        const int i = qMax(0, m_cmbPtoVta->findData(GetIdPtoVtaDefault()));
        m_cmbPtoVta->setCurrentIndex(i);
        m_cmbPtoVta->blockSignals(false);
        m_actual = i;
        listarTiposPapel();
        cargarPtoVta();
        m_huboCambio = false;
    }

    void grabarAlAceptar()
    {
        if (TRPtoVtaNumeradores* p = ptoVta()) {
            TRPtoVtaNumeradores nuevo = *p;
            nuevo.TipoPapel = m_cmbPapel->currentData().isValid() ? m_cmbPapel->currentData().toInt() : p->TipoPapel;
            nuevo.MismoNroFactNDebNCre = m_chkMismoNro->isChecked();
            nuevo.RemitoEmiteGuiaT = m_chkGuia->isChecked();
            if (nuevo.TipoPapel != p->TipoPapel || nuevo.MismoNroFactNDebNCre != p->MismoNroFactNDebNCre
                || nuevo.RemitoEmiteGuiaT != p->RemitoEmiteGuiaT)
                GrabarPtoVtaNumeradores(nuevo);
        }
        grabarNumeros();
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        auto* campo = qobject_cast<QSpinBox*>(objeto);
        if (campo && evento->type() == QEvent::FocusIn)
            m_nroOnEnter = campo->value();
        else if (campo && evento->type() == QEvent::FocusOut && campo->value() != m_nroOnEnter)
            campoModificado(campo);
        return DialogoBase::eventFilter(objeto, evento);
    }

private:
    // ---- Building ----

    void construir()
    {
        auto* cabecera = new QGridLayout;
        m_cmbPtoVta = new QComboBox(this);
        m_cmbPtoVta->setObjectName(QStringLiteral("CmbPtoVta"));
        m_cmbPtoVta->setMinimumWidth(260);
        cabecera->addWidget(new QLabel(QStringLiteral("Punto de Venta :"), this), 0, 0);
        cabecera->addWidget(m_cmbPtoVta, 0, 1, 1, 2);

        m_edtForms = new QLineEdit(this);
        m_edtForms->setObjectName(QStringLiteral("EdtFormsPath"));
        auto* btnCarpeta = new QToolButton(this);
        btnCarpeta->setObjectName(QStringLiteral("BtnFormsPath"));
        btnCarpeta->setText(QStringLiteral("..."));
        auto* btnFormsGral = new QPushButton(QStringLiteral("Establecer Ubicación de Forms. General"), this);
        btnFormsGral->setObjectName(QStringLiteral("BtnFormsPathGeneral"));
        auto* filaForms = new QHBoxLayout;
        filaForms->addWidget(m_edtForms, 1);
        filaForms->addWidget(btnCarpeta);
        filaForms->addWidget(btnFormsGral);
        cabecera->addWidget(new QLabel(QStringLiteral("Ubicación de Formularios :"), this), 1, 0);
        cabecera->addLayout(filaForms, 1, 1, 1, 2);

        m_cmbPapel = new QComboBox(this);
        m_cmbPapel->setObjectName(QStringLiteral("CmbTipoPapel"));
        m_cmbPapel->setPlaceholderText(QStringLiteral("Seleccione tipo de Papel"));
        m_cmbPapel->setMinimumWidth(200);
        cabecera->addWidget(new QLabel(QStringLiteral("Tipo de Formulario :"), this), 2, 0);
        cabecera->addWidget(m_cmbPapel, 2, 1);

        m_edtPdf = new QLineEdit(this);
        m_edtPdf->setObjectName(QStringLiteral("EdtPDFPath"));
        auto* btnPrefijos = new QToolButton(this);
        btnPrefijos->setObjectName(QStringLiteral("BtnPrefijosPDF"));
        btnPrefijos->setText(QStringLiteral("..."));
        auto* filaPdf = new QHBoxLayout;
        filaPdf->addWidget(m_edtPdf, 1);
        filaPdf->addWidget(btnPrefijos);
        cabecera->addWidget(new QLabel(QStringLiteral("Mascara Docs. PDF :"), this), 3, 0);
        cabecera->addLayout(filaPdf, 3, 1, 1, 2);
        cabecera->setColumnStretch(2, 1);
        m_cuerpo->addLayout(cabecera);

        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName(QStringLiteral("PgCtrl"));
        m_cuerpo->addWidget(m_tabs, 1);

        // Legal documents: the numbers in their group, then the two switches of the point of sale.
        auto* legales = new QWidget;
        auto* vLegales = new QVBoxLayout(legales);
        auto* grupo = new QGroupBox(QStringLiteral("Próximo Número"), legales);
        grupo->setLayout(grilla(kLegales, std::size(kLegales)));
        vLegales->addWidget(grupo);
        m_chkMismoNro = new QCheckBox(QStringLiteral("Mismo Nº de Facturas/Débitos/Créditos"), legales);
        m_chkMismoNro->setObjectName(QStringLiteral("ChkBoxMismoNroFactNDebNCre"));
        m_chkGuia = new QCheckBox(QStringLiteral("Emite Guia de Transporte"), legales);
        m_chkGuia->setObjectName(QStringLiteral("ChkBoxRemitoEmiteGuiaT"));
        auto* filaChk = new QHBoxLayout;
        filaChk->addWidget(m_chkMismoNro);
        filaChk->addWidget(m_chkGuia);
        filaChk->addStretch();
        vLegales->addLayout(filaChk);
        vLegales->addStretch();
        m_tabs->addTab(legales, QStringLiteral("Comprobantes Legales"));

        auto* internos = new QWidget;
        auto* vInternos = new QVBoxLayout(internos);
        vInternos->addLayout(grilla(kInternos, std::size(kInternos)));
        vInternos->addStretch();
        m_chkAutoInc = new QCheckBox(QStringLiteral("Auto Incremental"), internos);
        m_chkAutoInc->setObjectName(QStringLiteral("ChkBoxEsAutoIncremental"));
        if (TControlesTipo* c = controles(kTipoReciboX))
            static_cast<QHBoxLayout*>(c->panel->layout())->addWidget(m_chkAutoInc);
        m_tabs->addTab(internos, QStringLiteral("Comprobantes Internos"));

        m_tabRetenciones = new QWidget;
        auto* vRet = new QVBoxLayout(m_tabRetenciones);
        vRet->addLayout(grilla(kRetenciones, std::size(kRetenciones)));
        vRet->addStretch();
        m_tabs->addTab(m_tabRetenciones, QStringLiteral("Retenciones"));

        auto* caja = new QWidget;
        auto* vCaja = new QVBoxLayout(caja);
        vCaja->addLayout(grilla(kCaja, std::size(kCaja)));
        vCaja->addStretch();
        m_tabs->addTab(caja, QStringLiteral("Comprobantes de Caja"));

        auto* btnImpGral = new QPushButton(QStringLiteral("Establecer Impresora General"), this);
        btnImpGral->setObjectName(QStringLiteral("BtnImpresoraGeneral"));
        m_filaBotones->insertWidget(0, btnImpGral);
        m_filaBotones->insertStretch(1);
        m_cuerpo->addLayout(m_filaBotones);

        connect(m_cmbPtoVta, &QComboBox::currentIndexChanged, this, [this](int i) { cambiarPtoVta(i); });
        connect(m_edtForms, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (TRPtoVtaNumeradores* p = ptoVta())
                RegSetFormsPath(p->IdPtoVta, t);
        });
        connect(btnCarpeta, &QToolButton::clicked, this, [this] {
            const QString c = QFileDialog::getExistingDirectory(this, QStringLiteral("Ubicación de Formularios"),
                m_edtForms->text());
            if (c.isEmpty())
                return;
            m_edtForms->setText(IncluirBarra(c));
            if (TRPtoVtaNumeradores* p = ptoVta()) {
                RegSetFormsPath(p->IdPtoVta, m_edtForms->text());
                listarTiposPapel();
            }
        });
        connect(m_edtPdf, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (TRPtoVtaNumeradores* p = ptoVta())
                RegSetPDFPath(p->IdPtoVta, t);
        });
        connect(btnFormsGral, &QPushButton::clicked, this, [this] { formsGeneral(); });
        connect(btnPrefijos, &QToolButton::clicked, this, [] {
            QString texto = kPrefijosPDF.join(QStringLiteral("\r\n"))
                + QStringLiteral("\r\n\r\nEj.: C:\\PDFs\\@TIPOCOMPROBANTE\\@AÑOCOMPROBANTE\\@MESNOMCOMPROBANTE\\"
                                 "@TIPOCOMPROBANTE_@NROCOMPROBANTE_@FECHACOMPROBANTE_@NOMBRECLIENTE.PDF");
            AbrirMemoDlg(QStringLiteral("Prefijos de nombre de PDFs"), true, texto);
        });
        connect(btnImpGral, &QPushButton::clicked, this, [this] { impresoraGeneral(); });
        connect(m_chkMismoNro, &QCheckBox::clicked, this, [this](bool marcado) { mismoNroMarcado(marcado); });
        connect(m_chkAutoInc, &QCheckBox::clicked, this, [this](bool marcado) {
            if (TRPtoVtaNumeradores* p = ptoVta(); p && m_numeradores.contains(kTipoReciboX))
                SetAutoIncrementalNumerador(p->IdPtoVta, kTipoReciboX, marcado);
        });
        resize(760, 640);
    }

    QGridLayout* grilla(const TFila* filas, size_t cantidad)
    {
        auto* g = new QGridLayout;
        g->setHorizontalSpacing(6);
        g->setVerticalSpacing(2);
        g->addWidget(new QLabel(QStringLiteral("Próximo Nro."), this), 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Copias"), this), 0, 2);
        for (size_t i = 0; i < cantidad; ++i) {
            const TFila& f = filas[i];
            const int r = int(i) + 1;
            const QString s = QString::number(f.tipo);
            TControlesTipo c;
            c.tipo = f.tipo;
            c.copiasOcultas = (f.controles & cCopiasOcultas) != 0;
            auto* etiqueta = new QLabel(QString::fromUtf8(f.etiqueta), this);
            c.numero = new QSpinBox(this);
            c.numero->setObjectName(QStringLiteral("JvSpnEditProxNro") + s);
            c.numero->setRange(0, 99999999);
            c.numero->setMinimumWidth(110);
            c.numero->setProperty("tag", f.tipo);
            c.numero->installEventFilter(this);
            etiqueta->setBuddy(c.numero);
            g->addWidget(etiqueta, r, 0);
            g->addWidget(c.numero, r, 1);
            if (f.controles & cCopias) {
                c.copias = new QSpinBox(this);
                c.copias->setObjectName(QStringLiteral("JvSpnEditCopias") + s);
                c.copias->setRange(0, 99);
                c.copias->setProperty("tag", f.tipo);
                c.copias->installEventFilter(this);
                g->addWidget(c.copias, r, 2);
            }
            c.panel = new QWidget(this);
            c.panel->setObjectName(QStringLiteral("Pnl") + s);
            c.panel->setProperty("tag", f.tipo);
            auto* h = new QHBoxLayout(c.panel);
            h->setContentsMargins(0, 0, 0, 0);
            if (f.controles & cPrev) {
                c.prev = new QCheckBox(QStringLiteral("Prev."), c.panel);
                c.prev->setObjectName(QStringLiteral("ChkBoxPrev") + s);
                h->addWidget(c.prev);
                connect(c.prev, &QCheckBox::clicked, this, [this, t = f.tipo](bool v) {
                    if (TRPtoVtaNumeradores* p = ptoVta())
                        RegSetPrnTipoCmpPrev(quint8(p->IdPtoVta), t, v);
                });
            }
            if (f.controles & cPdf) {
                c.pdf = new QCheckBox(QStringLiteral("PDF"), c.panel);
                c.pdf->setObjectName(QStringLiteral("ChkBoxPDF") + s);
                h->addWidget(c.pdf);
                connect(c.pdf, &QCheckBox::clicked, this, [this, t = f.tipo](bool v) {
                    if (TRPtoVtaNumeradores* p = ptoVta())
                        RegSetPrnTipoCmpPDF(quint8(p->IdPtoVta), t, v);
                });
            }
            auto boton = [&](const char* nombre, const QString& texto) {
                auto* b = new QToolButton(c.panel);
                b->setObjectName(QLatin1String(nombre) + s);
                b->setText(texto);
                b->setProperty("tag", f.tipo);
                h->addWidget(b);
                return b;
            };
            if (f.controles & cPrn) {
                c.prn = boton("SpdBtnPrn", QStringLiteral("Impresora"));
                connect(c.prn, &QToolButton::clicked, this, [this, t = f.tipo] { elegirImpresora(t); });
            }
            if (f.controles & cNota) {
                c.nota = boton("SpdBtnNota", QStringLiteral("Nota"));
                connect(c.nota, &QToolButton::clicked, this, [this, t = f.tipo] { editarNota(t); });
            }
            if (f.controles & cCai) {
                c.cai = boton("SpdBtnCAI", QStringLiteral("CAI"));
                connect(c.cai, &QToolButton::clicked, this, [this, t = f.tipo] { editarCAI(t); });
            }
            h->addStretch();
            g->addWidget(c.panel, r, 3);
            m_controles.insert(f.tipo, c);
            m_filasEtiqueta.insert(f.tipo, etiqueta);
        }
        g->setColumnStretch(3, 1);
        return g;
    }

    // ---- Point of sale ----

    TRPtoVtaNumeradores* ptoVta()
    {
        return m_actual >= 0 && m_actual < m_ptosVtas.size() ? &m_ptosVtas[m_actual] : nullptr;
    }

    TControlesTipo* controles(int tipo)
    {
        auto it = m_controles.find(tipo);
        return it == m_controles.end() ? nullptr : &it.value();
    }

    void listarTiposPapel()
    {
        m_cmbPapel->clear();
        const TRPtoVtaNumeradores* p = ptoVta();
        if (!p)
            return;
        const QString carpeta = RegGetFormsPath(p->IdPtoVta);
        for (int n = 0; n <= 255; ++n) {
            QString nombre;
            GetNombreTipoPapelINI(carpeta, nombre, quint8(n));
            if (!nombre.isEmpty())
                m_cmbPapel->addItem(nombre, n);
        }
        m_cmbPapel->setCurrentIndex(m_cmbPapel->findData(p->TipoPapel));
    }

    void cargarPtoVta()
    {
        const TRPtoVtaNumeradores* p = ptoVta();
        if (!p)
            return;
        const quint8 id = quint8(p->IdPtoVta);
        m_edtForms->setText(RegGetFormsPath(p->IdPtoVta));
        m_edtPdf->setText(RegGetPDFPath(p->IdPtoVta));
        m_numeradores = GetNumeradoresPtoVta(p->IdPtoVta);
        m_modificados.clear();

        SetOfTipoComprobante visibles = SCTodos;
        visibles.incluir(96);
        const bool agenteRet = EsAgentePercRet(false, 2, 0);
        for (TControlesTipo& c : m_controles) {
            const bool visible = visibles.contiene(c.tipo);
            const bool hayFila = m_numeradores.contains(c.tipo);
            const TRNumeradorPtoVta n = m_numeradores.value(c.tipo);
            mostrarFila(c, visible);
            c.numero->setValue(hayFila ? int(qMin<qint64>(n.ProximoNro, 99999999)) : 0);
            if (c.copias)
                c.copias->setValue(hayFila ? n.Copias : 0);
            for (QCheckBox* chk : { c.prev, c.pdf }) {
                if (!chk)
                    continue;
                QSignalBlocker bloqueo(chk);
                chk->setChecked(hayFila
                    && (chk == c.prev ? RegGetPrnTipoCmpPrev(id, c.tipo) : RegGetPrnTipoCmpPDF(id, c.tipo)));
            }
            if (c.tipo == kTipoRetencionIB) {
                c.numero->setEnabled(agenteRet);
                if (c.copias)
                    c.copias->setEnabled(agenteRet);
            }
        }
        m_chkAutoInc->setChecked(m_numeradores.value(kTipoReciboX).EsAutoIncremental);
        {
            QSignalBlocker b1(m_chkMismoNro);
            QSignalBlocker b2(m_chkGuia);
            m_chkMismoNro->setChecked(p->MismoNroFactNDebNCre);
            m_chkGuia->setChecked(p->RemitoEmiteGuiaT);
        }
        m_chkGuia->setVisible(accion("ActEmiteGuiaTransporte"));
        m_tabs->setTabVisible(m_tabs->indexOf(m_tabRetenciones), accion("ActDatosAgentePercRet"));
        if (TControlesTipo* c = controles(121); c && !accion("ActUsaProyectos"))
            mostrarFila(*c, false);
        if (TControlesTipo* c = controles(10); c && !accion("ActPedidosOrdenCompra"))
            mostrarFila(*c, false);
        for (const int soloTecnico : { 43, 2 })
            if (TControlesTipo* c = controles(soloTecnico))
                for (QWidget* w : { static_cast<QWidget*>(c->numero), static_cast<QWidget*>(c->copias), c->panel,
                         static_cast<QWidget*>(m_filasEtiqueta.value(soloTecnico)) })
                    if (w)
                        HabilitaSoloTecnico(w);
        m_tabs->setCurrentIndex(0);
        hintsYEstados();
        aplicarMismoNro();
    }

    void mostrarFila(TControlesTipo& c, bool visible)
    {
        c.numero->setVisible(visible);
        if (c.copias)
            c.copias->setVisible(visible && !c.copiasOcultas);
        c.panel->setVisible(visible);
        if (QLabel* l = m_filasEtiqueta.value(c.tipo))
            l->setVisible(visible);
    }

    bool accion(const char* nombre) const { return EsAccionHabilitada(m_acciones.value(QLatin1String(nombre))); }

    SetOfTipoComprobante conjuntoClase() const
    {
        const TRPtoVtaNumeradores* p = const_cast<TFrmDatosNumeradores*>(this)->ptoVta();
        const int clase = p ? p->IdPtoVtaClase : 0;
        if (clase >= 1 && clase <= 3)
            return SCTodos;
        if (clase == 4)
            return SCFacturasNotasVenta;
        if (clase == 5)
            return SCFacturasNotasExportacion;
        return {};
    }

    QString nombreImpresora(quint8 tipo)
    {
        const TRPtoVtaNumeradores* p = ptoVta();
        const quint8 id = quint8(p->IdPtoVta);
        int indice = RegGetPrnTipoCmp(id, tipo);
        if (indice >= QPrinterInfo::availablePrinterNames().size() && indice != 0) {
            RegSetPrnTipoCmp(id, tipo, 0);
            indice = 0;
        }
        return NombreImpresoraPorIndice(indice);
    }

    void hintsYEstados()
    {
        const TRPtoVtaNumeradores* p = ptoVta();
        if (!p)
            return;
        const SetOfTipoComprobante habilitados = conjuntoClase();
        const bool claseCAI = p->IdPtoVtaClase == 1 || p->IdPtoVtaClase == 3;
        const bool agenteRet = EsAgentePercRet(false, 2, 0);
        for (TControlesTipo& c : m_controles) {
            const QString nombre = GetNombreTipoComp(c.tipo);
            bool activo = habilitados.contiene(c.tipo);
            if (c.tipo == kTipoRetencionIB)
                activo = activo && agenteRet;
            if (c.prn) {
                c.prn->setEnabled(activo);
                c.prn->setToolTip(nombre + QStringLiteral(" en ") + nombreImpresora(c.tipo));
            }
            if (c.nota) {
                c.nota->setEnabled(activo);
                c.nota->setToolTip(QStringLiteral("Nota de ") + nombre);
            }
            if (c.cai) {
                c.cai->setEnabled(activo && claseCAI);
                c.cai->setToolTip(QStringLiteral("CAI de ") + nombre);
            }
            if (c.prev) {
                c.prev->setEnabled(activo);
                c.prev->setToolTip(QStringLiteral("Previsualizar ") + nombre);
            }
            if (c.pdf) {
                c.pdf->setEnabled(activo);
                c.pdf->setToolTip(QStringLiteral("Generar PDF automaticamente de ") + nombre);
            }
        }
    }

    void cambiarPtoVta(int indice)
    {
        grabarNumeros();
        m_actual = indice;
        listarTiposPapel();
        cargarPtoVta();
    }

    // ---- Numbers and copies ----

    bool propaga() const
    {
        const TRPtoVtaNumeradores* p = const_cast<TFrmDatosNumeradores*>(this)->ptoVta();
        return p && p->IdPtoVtaClase != 4 && p->IdPtoVtaClase != 5 && !m_chkMismoNro->isHidden()
            && m_chkMismoNro->isChecked();
    }

    void campoModificado(QSpinBox* campo)
    {
        m_huboCambio = true;
        m_modificados.insert(campo);
        const int tipo = campo->property("tag").toInt();
        for (const QList<int>& serie : kSeriesLetra) {
            if (!serie.contains(tipo))
                continue;
            const bool esNumero = campo->objectName().startsWith(QStringLiteral("JvSpnEditProxNro"));
            for (const int t : serie) {
                TControlesTipo* c = controles(t);
                if (!c)
                    continue;
                m_modificados.insert(c->numero);
                if (c->copias)
                    m_modificados.insert(c->copias);
                if (t != serie.first() && propaga()) {
                    QSpinBox* destino = esNumero ? c->numero : c->copias;
                    if (destino)
                        destino->setValue(campo->value());
                }
            }
        }
    }

    void aplicarMismoNro()
    {
        const TRPtoVtaNumeradores* p = ptoVta();
        const bool desactivar = m_chkMismoNro->isChecked() && p && p->IdPtoVtaClase != 4 && p->IdPtoVtaClase != 5;
        for (const int t : kNotasVenta)
            if (TControlesTipo* c = controles(t)) {
                c->numero->setEnabled(!desactivar);
                if (c->copias)
                    c->copias->setEnabled(!desactivar);
            }
    }

    void mismoNroMarcado(bool marcado)
    {
        for (const int t : kNotasVenta)
            if (TControlesTipo* c = controles(t)) {
                c->numero->setEnabled(!marcado);
                if (c->copias)
                    c->copias->setEnabled(!marcado);
            }
        if (!marcado)
            return;
        for (int i = 0; i < 3; ++i) {
            const QList<int>& serie = kSeriesLetra.at(i);
            TControlesTipo* factura = controles(serie.first());
            for (const int t : serie.mid(1)) {
                TControlesTipo* c = controles(t);
                c->numero->setValue(factura->numero->value());
                c->copias->setValue(factura->copias->value());
                m_modificados.insert(c->numero);
                m_modificados.insert(c->copias);
            }
        }
        m_huboCambio = true;
    }

    void grabarNumeros()
    {
        const TRPtoVtaNumeradores* p = ptoVta();
        if (!m_huboCambio || !p)
            return;
        for (QSpinBox* campo : std::as_const(m_modificados)) {
            const int tipo = campo->property("tag").toInt();
            if (!m_numeradores.contains(tipo))
                continue;
            if (campo->objectName().startsWith(QStringLiteral("JvSpnEditProxNro")))
                SetProximoNroNumerador(p->IdPtoVta, tipo, campo->value());
            else
                SetCopiasNumerador(p->IdPtoVta, tipo, campo->value());
        }
        m_modificados.clear();
        m_huboCambio = false;
    }

    // ---- Immediate writes ----

    void elegirImpresora(quint8 tipo)
    {
        const TRPtoVtaNumeradores* p = ptoVta();
        if (!p)
            return;
        QPrinter impresora;
        impresora.setPrinterName(nombreImpresora(tipo));
        QPrintDialog dlg(&impresora, this);
        if (dlg.exec() != QDialog::Accepted)
            return;
        const int indice = QPrinterInfo::availablePrinterNames().indexOf(impresora.printerName());
        RegSetPrnTipoCmp(quint8(p->IdPtoVta), tipo, quint8(qMax(0, indice)));
        hintsYEstados();
    }

    void impresoraGeneral()
    {
        const TRPtoVtaNumeradores* p = ptoVta();
        if (!p)
            return;
        QPrinter impresora;
        impresora.setPrinterName(NombreImpresoraPorIndice(0));
        QPrintDialog dlg(&impresora, this);
        if (dlg.exec() != QDialog::Accepted)
            return;
        const QString nombre = impresora.printerName();
        if (!ConfirmaSiNo(QStringLiteral("Desea establecer \"") + nombre
                + QStringLiteral("\" como impresora predeterminada para todos los comprobantes \rdel punto de venta : \"")
                + p->NroPtoVta + u'"'))
            return;
        const int indice = qMax(0, int(QPrinterInfo::availablePrinterNames().indexOf(nombre)));
        for (int t = 1; t <= 255; ++t)
            if (SCImprimibles.contiene(quint8(t)))
                RegSetPrnTipoCmp(quint8(p->IdPtoVta), quint8(t), quint8(indice));
        hintsYEstados();
        MsjInfo(nombre + QStringLiteral(" establecida para todos los comprobantes."));
    }

    void formsGeneral()
    {
        const TRPtoVtaNumeradores* p = ptoVta();
        if (!p
            || !ConfirmaSiNo(QStringLiteral("Está seguro de establecer la ruta de formularios, a todos los Puntos de Ventas.")))
            return;
        const QString ruta = RegGetFormsPath(p->IdPtoVta);
        for (const int otro : GetOtrosPuntosDeVenta(p->IdEntidad, p->IdPtoVta)) {
            RegCreaClavePtoVta(otro, p->IdEntidad);
            RegSetFormsPath(otro, ruta);
        }
        MsjInfo(QStringLiteral("Ubicación de formularios, establecida a todos los Puntos de Ventas."));
    }

    void editarNota(quint8 tipo)
    {
        const TRPtoVtaNumeradores* p = ptoVta();
        if (!p || !m_numeradores.contains(tipo))
            return;
        QString nota = m_numeradores.value(tipo).Nota;
        if (AbrirNotaDlg(QStringLiteral("Nota de ") + GetNombreTipoComp(tipo), false, nota) != mrOk)
            return;
        if (SetNotaNumerador(p->IdPtoVta, tipo, nota))
            m_numeradores[tipo].Nota = nota;
    }

    void editarCAI(quint8 tipo)
    {
        const TRPtoVtaNumeradores* p = ptoVta();
        if (!p)
            return;
        TRCAINumerador cai;
        if (!LeerCAINumerador(p->IdPtoVta, tipo, cai))
            return;
        if (AbrirDlgCAI(QStringLiteral("CAI de ") + GetNombreTipoComp(tipo), cai))
            ActualizaCAINumerador(cai);
    }

    QComboBox* m_cmbPtoVta = nullptr;
    QLineEdit* m_edtForms = nullptr;
    QComboBox* m_cmbPapel = nullptr;
    QLineEdit* m_edtPdf = nullptr;
    QTabWidget* m_tabs = nullptr;
    QWidget* m_tabRetenciones = nullptr;
    QCheckBox* m_chkMismoNro = nullptr;
    QCheckBox* m_chkGuia = nullptr;
    QCheckBox* m_chkAutoInc = nullptr;
    QMap<int, TControlesTipo> m_controles;
    QMap<int, QLabel*> m_filasEtiqueta;
    QMap<QString, QAction*> m_acciones;
    QList<TRPtoVtaNumeradores> m_ptosVtas;
    QMap<int, TRNumeradorPtoVta> m_numeradores;
    QSet<QSpinBox*> m_modificados;
    int m_actual = -1;
    bool m_huboCambio = false;
    int m_nroOnEnter = 0;
};

QPointer<TFrmDatosNumeradores> g_abierto;

} // namespace

void AbrirDatosNumeradores()
{
    if (g_abierto) {
        g_abierto->activateWindow();
        return;
    }
    GuardaEnterComoTab enterComoTab(true);
    auto* frm = new TFrmDatosNumeradores;
    g_abierto = frm;
    AplicaPermisosUsuario(frm);
    frm->iniciar();
    CentrarEnVentanaPrincipal(frm);
    EjecutarYLiberar(frm, [frm](int r) {
        if (r == mrOk)
            frm->grabarAlAceptar();
    });
}
