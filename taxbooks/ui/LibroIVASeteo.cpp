/*
 * Shows the settings dialog for one run of the VAT book and hands its contents to the printing or
 * to the spreadsheet export. Both buttons first collect the format and the ticked points of sale,
 * then go through one shared loop that makes a single call or one per province. The next page
 * number and two check boxes come from the branch settings, held in a member that mirrors what was
 * last stored and is written back when the user edits them. The export builds a temporary
 * selection, queries it, saves and opens the file, and drops the selection before it returns.
 */
#include "LibroIVASeteo.h"

#include "AbrirArchivo.h"
#include "ConsultaSQL.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModDivisas.h"
#include "LibroIVAFormatos.h"
#include "LibroIVAReporte.h"
#include "SeleccionLibroIVA.h"
#include "qmkAppMessage.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// In calendar order, because the combo's index becomes a month number by adding one: index 0 is
// month 1, index 11 is month 12.
const QStringList kMeses = { QStringLiteral("Enero"), QStringLiteral("Febrero"), QStringLiteral("Marzo"),
    QStringLiteral("Abril"), QStringLiteral("Mayo"), QStringLiteral("Junio"), QStringLiteral("Julio"),
    QStringLiteral("Agosto"), QStringLiteral("Septiembre"), QStringLiteral("Octubre"), QStringLiteral("Noviembre"),
    QStringLiteral("Diciembre") };

// daysInMonth() looks at the year too, so a day in February 2024 gives 29/02/2024 and one in
// February 2023 gives 28/02/2023.
QDate finDeMes(const QDate& d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}

// Hands the widget back under its own type, so creating, naming and storing it fit in one
// expression. findChild() and style sheets go by the object name, so renaming one can break
// whoever looks the control up.
template <class T> T* con(T* w, const char* nombre)
{
    w->setObjectName(QLatin1String(nombre));
    return w;
}

// The choices live in the controls until a button reads them; m_sucursal alone is separate state.
// The month and year combos are a shortcut that fills the two period dates, and the dates are what
// the book is run with.
class TFrmLibroIVASeteo : public QDialog {
public:
    explicit TFrmLibroIVASeteo(TClaseLIva clase)
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmLibroIVASeteo"));
        setWindowTitle(QStringLiteral("Libro de I.V.A."));
        // Read before the controls are built, because ChkCorrelativas and ChkCierresZ take their
        // first state from it.
        m_sucursal = LeerSucursalLIVA();
        auto* raiz = new QVBoxLayout(this);
        auto* g = new QGridLayout;
        raiz->addLayout(g);

        m_clase = con(new QComboBox(this), "CmbClase");
        m_clase->addItems({ QStringLiteral("Compra"), QStringLiteral("Venta"), QStringLiteral("Recibos") });
        m_mes = con(new QComboBox(this), "CmbMes");
        m_mes->addItems(kMeses);
        m_anio = con(new QComboBox(this), "CmbAnio");
        for (int a = 2000; a <= 2100; ++a)
            m_anio->addItem(QString::number(a));
        const QDate hoy = QDate::currentDate();
        m_desde = con(new QDateEdit(QDate(hoy.year(), hoy.month(), 1), this), "DtpDesde");
        m_hasta = con(new QDateEdit(finDeMes(hoy), this), "DtpHasta");
        m_listado = con(new QDateEdit(finDeMes(hoy), this), "DtpListado");
        for (QDateEdit* d : { m_desde, m_hasta, m_listado }) {
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        }
        m_mes->setCurrentIndex(hoy.month() - 1);
        m_anio->setCurrentText(QString::number(hoy.year()));

        m_formato = con(new QComboBox(this), "CmbFormato");
        for (const TFormatoLIVALista& f : ListaFormatosLIVA())
            m_formato->addItem(f.NombreFormato, f.Id);
        auto* editarFormato = con(new QToolButton(this), "BtnEditarFormato");
        editarFormato->setText(QStringLiteral("..."));

        int fila = 0;
        g->addWidget(new QLabel(QStringLiteral("Libro :"), this), fila, 0);
        g->addWidget(m_clase, fila++, 1);
        g->addWidget(new QLabel(QStringLiteral("Mes :"), this), fila, 0);
        auto* periodo = new QHBoxLayout;
        periodo->addWidget(m_mes);
        periodo->addWidget(m_anio);
        g->addLayout(periodo, fila++, 1);
        g->addWidget(new QLabel(QStringLiteral("Desde :"), this), fila, 0);
        g->addWidget(m_desde, fila++, 1);
        g->addWidget(new QLabel(QStringLiteral("Hasta :"), this), fila, 0);
        g->addWidget(m_hasta, fila++, 1);
        g->addWidget(new QLabel(QStringLiteral("Listado :"), this), fila, 0);
        g->addWidget(m_listado, fila++, 1);
        g->addWidget(new QLabel(QStringLiteral("Formato :"), this), fila, 0);
        auto* formato = new QHBoxLayout;
        formato->addWidget(m_formato, 1);
        formato->addWidget(editarFormato);
        g->addLayout(formato, fila++, 1);

        m_todosPtos = con(new QCheckBox(QStringLiteral("Todos los Puntos de Ventas"), this), "ChkTodosPtosVta");
        // Set before the toggled handler is connected, so the points of sale aren't loaded yet;
        // the list stays empty and disabled until this box is unticked.
        m_todosPtos->setChecked(true);
        auto* cajaPtos = new QGroupBox(QStringLiteral("Seleccione Puntos de Ventas"), this);
        auto* lp = new QVBoxLayout(cajaPtos);
        m_ptos = con(new QListWidget(cajaPtos), "LstPtosVta");
        m_ptos->setEnabled(false);
        m_ptos->setMaximumHeight(110);
        lp->addWidget(m_ptos);
        raiz->addWidget(m_todosPtos);
        raiz->addWidget(cajaPtos);

        m_porProvincia = con(new QCheckBox(QStringLiteral("&Por Provincia"), this), "ChkPorProvincia");
        m_provincia = con(new QComboBox(this), "CmbProvincia");
        for (const TOpcionLIVA& p : ProvinciasLibroIVA())
            m_provincia->addItem(p.Texto, p.Id);
        m_todasProvincias = con(
            new QCheckBox(QStringLiteral("Todas las Provincias Automáticamente"), this), "ChkTodasProvincias");
        m_resumenProvincias = con(new QCheckBox(QStringLiteral("Con Resumen"), this), "ChkResumenProvincias");
        m_provincia->setEnabled(false);
        m_todasProvincias->setEnabled(false);
        auto* prov = new QGridLayout;
        prov->addWidget(m_porProvincia, 0, 0);
        prov->addWidget(m_provincia, 0, 1);
        prov->addWidget(m_todasProvincias, 1, 1);
        prov->addWidget(m_resumenProvincias, 2, 1);
        raiz->addLayout(prov);

        m_proxima = con(new QSpinBox(this), "SpnProximaPagina");
        m_proxima->setRange(0, 65535);
        m_correlativas = con(new QCheckBox(QStringLiteral("Número de Páginas Consecutivo "), this), "ChkCorrelativas");
        m_correlativas->setChecked(m_sucursal.PaginasCorrelativas);
        m_cierresZ = con(new QCheckBox(QStringLiteral("Libro de IVA con Cierre &Z"), this), "ChkCierresZ");
        m_cierresZ->setChecked(m_sucursal.IncluyeCierresZ);
        m_ordenTipo = con(new QCheckBox(QStringLiteral("&Ordenado por Tipo Comprobante"), this), "ChkOrdenTipo");
        m_agrupar = con(new QCheckBox(QStringLiteral("&Agrupar Comprobantes Consecutivos"), this), "ChkAgrupar");
        m_resumen = con(new QCheckBox(QStringLiteral("Con &Resumen"), this), "ChkResumen");
        m_resumen->setChecked(true);
        m_autorizados = con(new QCheckBox(QStringLiteral("Solo comprobantes Autorizados"), this), "ChkAutorizados");
        m_autorizados->setChecked(true);
        auto* opciones = new QGridLayout;
        opciones->addWidget(new QLabel(QStringLiteral("Próximo Nro.de Página :"), this), 0, 0);
        opciones->addWidget(m_proxima, 0, 1);
        opciones->addWidget(m_correlativas, 1, 0, 1, 2);
        opciones->addWidget(m_cierresZ, 2, 0, 1, 2);
        opciones->addWidget(m_ordenTipo, 3, 0, 1, 2);
        opciones->addWidget(m_agrupar, 4, 0, 1, 2);
        opciones->addWidget(m_resumen, 5, 0, 1, 2);
        opciones->addWidget(m_autorizados, 6, 0, 1, 2);
        raiz->addLayout(opciones);

        auto* botones = new QHBoxLayout;
        m_imprimir = con(new QPushButton(QStringLiteral("&Imprimir [F2]"), this), "BtnImprimir");
        m_excel = con(new QPushButton(QStringLiteral("Exportar a Excel"), this), "BtnExcel");
        auto* salir = con(new QPushButton(QStringLiteral("&Salir"), this), "BtnSalir");
        for (QPushButton* b : { m_imprimir, m_excel, salir }) {
            // Push buttons in a QDialog are auto-default, and Enter in a field would press one of
            // them; with this off, Enter is free to act as Tab.
            b->setAutoDefault(false);
            botones->addWidget(b);
        }
        raiz->addLayout(botones);

        // activated is sent for the user's own choice, even of the same item again, and not for
        // setCurrentIndex(). The year comes from the start date, not from the year combo: with
        // 15/07/2024 there, picking Febrero gives i = 1 and the period 01/02/2024 to 29/02/2024.
        // The listing date stays as it is.
        connect(m_mes, &QComboBox::activated, this, [this](int i) {
            if (i < 0)
                return;
            const QDate d(m_desde->date().year(), i + 1, 1);
            m_desde->setDate(d);
            m_hasta->setDate(finDeMes(d));
        });
        // Here the month comes from the start date. The day goes back to 1, which exists in each
        // month, so the date stays valid even when 29/02/2024 is moved to 2023.
        connect(m_anio, &QComboBox::activated, this, [this](int i) {
            if (i < 0)
                return;
            const QDate d(m_anio->itemText(i).toInt(), m_desde->date().month(), 1);
            m_desde->setDate(d);
            m_hasta->setDate(finDeMes(d));
        });
        connect(m_todosPtos, &QCheckBox::toggled, this, [this](bool todos) {
            m_ptos->setEnabled(!todos);
            if (!todos)
                llenarPtos();
        });
        connect(m_porProvincia, &QCheckBox::toggled, this, [this] { habilitarProvincias(); });
        connect(m_todasProvincias, &QCheckBox::toggled, this, [this] { habilitarProvincias(); });
        connect(m_clase, &QComboBox::currentIndexChanged, this, [this] { mostrarProxima(); });
        // These three are connected after the boxes got their stored values, so opening the dialog
        // doesn't write the settings back. editingFinished comes on Enter or loss of focus, which
        // spares a write per keystroke.
        connect(m_proxima, &QSpinBox::editingFinished, this, [this] { grabarSucursal(); });
        connect(m_correlativas, &QCheckBox::toggled, this, [this] { grabarSucursal(); });
        connect(m_cierresZ, &QCheckBox::toggled, this, [this] { grabarSucursal(); });
        connect(editarFormato, &QToolButton::clicked, this, [this] {
            if (m_formato->currentIndex() >= 0)
                AbrirLibroIVAEditarFormato(0, m_formato->currentData().toLongLong());
        });
        connect(m_excel, &QPushButton::clicked, this, [this] { exportar(); });
        connect(m_imprimir, &QPushButton::clicked, this, [this] { imprimir(); });
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);

        // The indices follow the order of addItems() above, and clase() does the reverse. For
        // purchases the combo already stands at 0, so no change signal is sent and the page number
        // appears through the call below; for sales the signal has shown it and the call sets the
        // same value.
        m_clase->setCurrentIndex(clase == LIvaVentas ? 1 : clase == LIvaCompras ? 0 : 2);
        mostrarProxima();
    }

    bool hayFormatos() const { return m_formato->count() > 0; }

protected:
    void keyPressEvent(QKeyEvent* ev) override
    {
        // A run disables the whole dialog, and isEnabled() of a child is then false as well, so F2
        // can't start a second run.
        if (ev->key() == Qt::Key_F2 && m_imprimir->isEnabled()) {
            m_imprimir->click();
            return;
        }
        QDialog::keyPressEvent(ev);
    }

private:
    TClaseLIva clase() const
    {
        const int i = m_clase->currentIndex();
        return i == 1 ? LIvaVentas : i == 0 ? LIvaCompras : LIvaRecibos;
    }

    void llenarPtos()
    {
        m_ptos->clear();
        for (const TOpcionLIVA& p : PtosVtaLibroIVA()) {
            auto* item = new QListWidgetItem(p.Nro + QStringLiteral(" - ") + p.Texto, m_ptos);
            item->setData(Qt::UserRole, p.Id);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    }

    // The combo needs the split by province and no automatic run over all of them. The provinces'
    // summary box isn't governed here and stays available.
    void habilitarProvincias()
    {
        m_todasProvincias->setEnabled(m_porProvincia->isChecked());
        m_provincia->setEnabled(m_porProvincia->isChecked() && !m_todasProvincias->isChecked());
    }

    // For receipts neither branch applies, and the number already on screen stays.
    void mostrarProxima()
    {
        const QSignalBlocker b(m_proxima);
        if (clase() == LIvaVentas)
            m_proxima->setValue(m_sucursal.ProximaHojaVentas);
        else if (clase() == LIvaCompras)
            m_proxima->setValue(m_sucursal.ProximaHojaCompras);
    }

    // Changes a copy and moves it into m_sucursal once the write has succeeded, so the member goes
    // on matching what is stored. The page number goes to the class selected at that moment; with
    // receipts selected, just the two check boxes can cause a write.
    void grabarSucursal()
    {
        TSucursalLIVA s = m_sucursal;
        if (clase() == LIvaVentas)
            s.ProximaHojaVentas = m_proxima->value();
        else if (clase() == LIvaCompras)
            s.ProximaHojaCompras = m_proxima->value();
        s.PaginasCorrelativas = m_correlativas->isChecked();
        s.IncluyeCierresZ = m_cierresZ->isChecked();
        // editingFinished also comes when the field is merely left, so without this comparison
        // tabbing through it would write unchanged settings.
        if (s.ProximaHojaVentas == m_sucursal.ProximaHojaVentas && s.ProximaHojaCompras == m_sucursal.ProximaHojaCompras
            && s.PaginasCorrelativas == m_sucursal.PaginasCorrelativas && s.IncluyeCierresZ == m_sucursal.IncluyeCierresZ)
            return;
        if (GrabarSucursalLIVA(s))
            m_sucursal = s;
    }

    // Gives the ids joined by commas, "3,7" when the items with ids 3 and 7 are ticked. When all
    // points of sale are wanted, or there is no list to choose from, the string is empty.
    QString ptosElegidos() const
    {
        if (m_todosPtos->isChecked() || m_ptos->count() == 0)
            return QString();
        QStringList ids;
        for (int i = 0; i < m_ptos->count(); ++i)
            if (m_ptos->item(i)->checkState() == Qt::Checked)
                ids << QString::number(m_ptos->item(i)->data(Qt::UserRole).toInt());
        return ids.join(u',');
    }

    void exportar()
    {
        setEnabled(false);
        const qint64 formato = m_formato->currentData().toLongLong();
        const QString ptos = ptosElegidos();
        // The result is dropped, so a province without documents or a cancelled save doesn't keep
        // the following ones from being exported.
        const auto una = [&](bool porProvincia, int id, const QString& nombre) {
            ExportarLibroIVAExcel(clase(), formato, ptos, m_desde->date(), m_hasta->date(), porProvincia, id, nombre,
                m_ordenTipo->isChecked(), m_autorizados->isChecked());
        };
        porProvincias(una);
        setEnabled(true);
    }

    // Every province but id 0 when all are asked for, one book each; else the chosen one.
    template <class F> void porProvincias(F&& una)
    {
        // Both boxes are tested because turning off the split by province greys out the second one
        // without unticking it.
        if (m_porProvincia->isChecked() && m_todasProvincias->isChecked()) {
            for (int i = 0; i < m_provincia->count(); ++i)
                if (m_provincia->itemData(i).toInt() != 0)
                    una(true, m_provincia->itemData(i).toInt(), m_provincia->itemText(i));
        } else {
            // Also reached without a split by province: the combo's id and name are passed all the
            // same, and the flag tells whether they count.
            una(m_porProvincia->isChecked(), m_provincia->currentData().toInt(), m_provincia->currentText());
        }
    }

    void imprimir()
    {
        setEnabled(false);
        const qint64 formato = m_formato->currentData().toLongLong();
        const QString ptos = ptosElegidos();
        const TClaseLIva c = clase();
        // Consecutive numbering is taken from the settings as last stored, while the first page
        // comes straight from the spin box.
        porProvincias([&](bool porProvincia, int id, const QString& nombre) {
            ImprimirLibroIVA(c, formato, ptos, m_desde->date(), m_hasta->date(), m_listado->date(), id,
                m_sucursal.PaginasCorrelativas, m_proxima->value(), m_agrupar->isChecked(), m_ordenTipo->isChecked(),
                m_resumen->isChecked(), porProvincia, m_resumenProvincias->isChecked(), m_autorizados->isChecked(),
                nombre);
        });
        setEnabled(true);
    }

    TSucursalLIVA m_sucursal;
    QComboBox* m_clase;
    QComboBox* m_mes;
    QComboBox* m_anio;
    QDateEdit* m_desde;
    QDateEdit* m_hasta;
    QDateEdit* m_listado;
    QComboBox* m_formato;
    QCheckBox* m_todosPtos;
    QListWidget* m_ptos;
    QCheckBox* m_porProvincia;
    QComboBox* m_provincia;
    QCheckBox* m_todasProvincias;
    QCheckBox* m_resumenProvincias;
    QSpinBox* m_proxima;
    QCheckBox* m_correlativas;
    QCheckBox* m_cierresZ;
    QCheckBox* m_ordenTipo;
    QCheckBox* m_agrupar;
    QCheckBox* m_resumen;
    QCheckBox* m_autorizados;
    QPushButton* m_imprimir;
    QPushButton* m_excel;
};

} // namespace

void AbrirLibroIVASeteo(TClaseLIva clase)
{
    // A named local, so it holds until the function returns; an unnamed temporary would end on
    // this very line.
    const GuardaEnterComoTab enterComoTab(true);
    auto* f = new TFrmLibroIVASeteo(clase);
    // Asked after construction because the constructor is what loads the formats. The dialog was
    // never run, so it is deleted by hand here.
    if (!f->hayFormatos()) {
        delete f;
        MsjError(QStringLiteral("No se encuentran Formatos de Libro de IVA disponibles."));
        return;
    }
    EjecutarYLiberar(f, [](int) { });
}

bool ExportarLibroIVAExcel(TClaseLIva clase, qint64 idFormato, const QString& ptosVta, const QDate& desde,
    const QDate& hasta, bool porProvincia, int idProvincia, const QString& provincia, bool ordenPorTipo,
    bool soloAutorizados)
{
    TFormatoLIVA formato;
    // Leaves before the temporary selection is built, so this way out has nothing to drop.
    if (!LeerFormatoLIVA(idFormato, formato))
        return false;
    // Read from the store and not passed in, so a tick in the dialog's ChkCierresZ counts here
    // once grabarSucursal() has saved it.
    const TSucursalLIVA sucursal = LeerSucursalLIVA();
    TParamsSeleccionLIVA p;
    p.Clase = clase;
    p.IdFormato = idFormato;
    p.PtosVta = ptosVta;
    p.Desde = desde;
    p.Hasta = hasta;
    p.PorProvincia = porProvincia;
    p.IdProvincia = idProvincia;
    p.OrdenPorTipo = ordenPorTipo;
    p.SoloAutorizados = soloAutorizados;
    p.IncluyeCierresZ = sucursal.IncluyeCierresZ;
    p.IncluyeRetenciones = sucursal.IncluyeRetenciones;
    p.DivisaSucursal = DivisaSucursal();
    p.CotizacionSucursal = CotizacionDivisa(p.DivisaSucursal);
    // A positive count is exported, 0 brings the message about no documents, and a negative one
    // goes straight to the clean-up and returns false with no message from here.
    const int filas = ArmarTmpCompLIVA(p);
    bool ok = false;
    if (filas > 0) {
        // Lives inside this block, so the query is gone before BorrarTmpCompLIVA() runs.
        ConsultaSQL q(QStringLiteral("FrmLibroIVARpt"), QStringLiteral("MyQLIVAExcel"));
        QString archivo;
        // The export runs if the query succeeded, and it supplies the path in archivo; the file is
        // opened once both have worked.
        if (q.ejecutar(ConsultaExcelLibroIVA(formato, ColumnasTmpCompLIVA()))
            && ExportarConsultaAExcel(&q.query(), true,
                TituloLibroIVA(formato.Titulo, desde, hasta, clase, porProvincia ? provincia : QString())
                    + QStringLiteral(".xlsx"),
                &archivo)) {
            ok = true;
            AbrirConProgramaAsociado(archivo);
        }
    } else if (filas == 0) {
        MsjSinResultado(0,
            QStringLiteral("No se encuentran comprobantes en el periodo")
                + (porProvincia ? QStringLiteral(" de la provincia de ") + provincia : QString()));
    }
    // Reached on each path that built the selection, failed exports included, so one province's
    // rows aren't left for the next call.
    BorrarTmpCompLIVA();
    return ok;
}
