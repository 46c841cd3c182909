/*
 * Holds the content of the shortcut overview, a fixed table of groups and rows worded in twelve
 * languages, and turns it into a list ready to show. shortcutCheatSheetGroups() walks the table,
 * looks up the key text for each action, picks one language for the words and gives each row and
 * group a fresh id. The table keeps all the languages and does not change once built, so the
 * language is chosen anew at each call. A list already handed out keeps the language it was made
 * in; after a switch the caller has to ask again.
 */
#include "ShortcutCheatSheetData.h"

#include "L10n.h"
#include "ShortcutTable.h"

#include <array>
#include <utility>
#include <vector>

namespace {

// The keys come from the application's shortcut table; the sheet adds the words and the order.
struct ItemEntry
{
    // Names the row's entry in the shortcut table. No key text is stored beside it, so a key
    // changed over there shows up here without an edit.
    ShortcutAction shortcut;
    // The row's words in all the languages at once; one of them is picked only when the list is
    // built.
    ShortcutSheetTexts action;
};

// One titled block of the sheet. The table fills it by position, so the order of these members has
// to match the order inside each row of entries(): icon, then title, then items.
struct GroupEntry
{
    ShortcutSheetGlyph icon;
    ShortcutSheetTexts title;
    // A vector, because the groups differ in length: the first has seven rows, the one for the
    // preview a single row.
    std::vector<ItemEntry> items;
};

// Ctrl+A and Ctrl+I name services of another desktop; here both open the share menu.
const ShortcutSheetTexts openShareMenu {"Teilen-Menü für die Vorschau öffnen",
    "Open the share menu for the preview", "Ouvrir le menu de partage de l’aperçu",
    "Abrir el menú Compartir de la vista previa", "Apri il menu di condivisione dell’anteprima",
    "Abrir o menu de compartilhamento da pré-visualização", "Deelmenu voor het voorbeeld openen",
    "Otwórz menu udostępniania podglądu", "プレビューの共有メニューを開く", "打开预览的分享菜单",
    "Öppna delningsmenyn för förhandsvisningen", "Önizlemenin paylaşım menüsünü aç"};

// Gives the one shared table, in the order in which the sheet lists its groups and rows; moving an
// entry moves it on the sheet. The group count is part of the type, here and at the table inside.
// A group more needs both numbers raised, or the code does not compile. A group fewer with the
// numbers left alone does compile, and the last place is then filled with a group without rows.
const std::array<GroupEntry, 5>& entries()
{
    // Built at the first call and kept until the program ends, so the vectors are allocated once;
    // the language guarantees that this happens only once even if two threads arrive together.
    // Within each set of texts the strings are matched to languages by position alone: German,
    // English, French, Spanish, Italian, Portuguese, Dutch, Polish, Japanese, Chinese, Swedish,
    // Turkish. A string left out would move each later one to the wrong language, so a new row
    // needs all twelve in this order.
    static const std::array<GroupEntry, 5> table {{
        {ShortcutSheetGlyph::presetGrid,
            {"Looks & Presets", "Looks & Presets", "Styles et préréglages", "Estilos y preajustes",
                "Stili e preset", "Estilos e predefinições", "Stijlen en voorinstellingen",
                "Style i szablony", "スタイルとプリセット", "风格与预设", "Stilar och förinställningar",
                "Stiller ve Ön Ayarlar"},
            {
                {ShortcutAction::loadPreset,
                    {"Presets direkt laden", "Load presets instantly", "Charger un préréglage instantanément",
                        "Cargar preajustes al instante", "Carica subito un preset",
                        "Carregar predefinições na hora", "Voorinstellingen direct laden",
                        "Natychmiast wczytaj szablon", "プリセットをすぐに読み込む", "立即载入预设",
                        "Läs in förinställningar direkt", "Ön ayarları anında yükle"}},
                {ShortcutAction::rerollRandomLook,
                    {"Neue Zufallswerte würfeln", "Reroll new random values",
                        "Tirer de nouvelles valeurs aléatoires", "Generar nuevos valores aleatorios",
                        "Genera nuovi valori casuali", "Sortear novos valores aleatórios",
                        "Nieuwe willekeurige waarden trekken", "Wylosuj nowe wartości",
                        "新しいランダム値を生成", "重新生成随机值", "Slumpa fram nya värden",
                        "Yeni rastgele değerler üret"}},
                {ShortcutAction::toggleRandomMode,
                    {"Zufallsmodus an oder aus", "Toggle random mode on or off",
                        "Activer ou désactiver le mode aléatoire", "Activar o desactivar el modo aleatorio",
                        "Attiva o disattiva la modalità casuale", "Ligar ou desligar o modo aleatório",
                        "Willekeurige modus aan of uit", "Włącz lub wyłącz tryb losowy",
                        "ランダムモードのオン／オフ", "开启或关闭随机模式", "Slå på eller av slumpläget",
                        "Rastgele modu aç veya kapat"}},
                {ShortcutAction::nextSmartColor,
                    {"Nächste Farbharmonie-Variante", "Next color harmony variant",
                        "Variante d’harmonie des couleurs suivante", "Siguiente variante de armonía de color",
                        "Variante di armonia colori successiva", "Próxima variante de harmonia de cores",
                        "Volgende kleurharmonievariant", "Następny wariant harmonii kolorów",
                        "次のカラーハーモニー", "下一个色彩和谐方案", "Nästa variant av färgharmoni",
                        "Sonraki renk uyumu çeşidi"}},
                {ShortcutAction::previousSmartColor,
                    {"Vorherige Farbharmonie-Variante", "Previous color harmony variant",
                        "Variante d’harmonie des couleurs précédente",
                        "Variante anterior de armonía de color", "Variante di armonia colori precedente",
                        "Variante anterior de harmonia de cores", "Vorige kleurharmonievariant",
                        "Poprzedni wariant harmonii kolorów", "前のカラーハーモニー", "上一个色彩和谐方案",
                        "Föregående variant av färgharmoni", "Önceki renk uyumu çeşidi"}},
                {ShortcutAction::toggleSmartColor,
                    {"Farbharmonie an oder aus", "Toggle color harmony on or off",
                        "Activer ou désactiver l’harmonie des couleurs",
                        "Activar o desactivar la armonía de color", "Attiva o disattiva l’armonia colori",
                        "Ligar ou desligar a harmonia de cores", "Kleurharmonie aan of uit",
                        "Włącz lub wyłącz harmonię kolorów", "カラーハーモニーのオン／オフ",
                        "开启或关闭色彩和谐", "Slå på eller av färgharmoni", "Renk uyumunu aç veya kapat"}},
                {ShortcutAction::cycleBlackAndWhite,
                    {"S/W-Look weiterschalten", "Cycle the B/W look", "Passer au style noir et blanc suivant",
                        "Recorrer los estilos de blanco y negro", "Scorri gli stili bianco e nero",
                        "Alternar o estilo preto e branco", "Door de zwart-witstijlen bladeren",
                        "Przełącz styl czarno-biały", "モノクロスタイルを切り替え", "循环切换黑白风格",
                        "Växla svartvit stil", "Siyah beyaz stili değiştir"}},
            }},
        {ShortcutSheetGlyph::sliders,
            {"Live-Steuerung", "Live Controls", "Réglages en direct", "Controles en directo",
                "Controlli dal vivo", "Controles ao vivo", "Live-bediening", "Sterowanie na żywo",
                "ライブ操作", "实时控制", "Livekontroller", "Canlı Kontroller"},
            {
                {ShortcutAction::toggleShadow,
                    {"Schatten an oder aus", "Toggle shadow on or off", "Activer ou désactiver l’ombre",
                        "Activar o desactivar la sombra", "Attiva o disattiva l’ombra",
                        "Ligar ou desligar a sombra", "Schaduw aan of uit", "Włącz lub wyłącz cień",
                        "影のオン／オフ", "开启或关闭阴影", "Slå på eller av skugga",
                        "Gölgeyi aç veya kapat"}},
                {ShortcutAction::toggleFrameMode,
                    {"Einzel- und Doppelrahmen umschalten", "Switch between single and double frame mode",
                        "Basculer entre cadre simple et cadre double", "Cambiar entre marco simple y doble",
                        "Passa tra cornice singola e doppia", "Alternar entre moldura simples e dupla",
                        "Wisselen tussen enkel en dubbel kader",
                        "Przełącz między ramką pojedynczą a podwójną", "シングル／ダブルフレームを切り替え",
                        "在单框和双框模式之间切换", "Växla mellan enkel och dubbel ram",
                        "Tek ve çift çerçeve arasında geçiş yap"}},
                {ShortcutAction::swapFrames,
                    {"Rahmen 1 und 2 tauschen", "Swap frame 1 and frame 2",
                        "Échanger le cadre 1 et le cadre 2", "Intercambiar el marco 1 y el marco 2",
                        "Scambia la cornice 1 e la cornice 2", "Trocar a moldura 1 e a moldura 2",
                        "Kader 1 en kader 2 verwisselen", "Zamień ramkę 1 i ramkę 2",
                        "フレーム 1 と 2 を入れ替え", "交换边框 1 和边框 2", "Byt plats på ram 1 och ram 2",
                        "Çerçeve 1 ile çerçeve 2’yi değiştir"}},
                {ShortcutAction::applyDefaultColors,
                    {"Standardfarben setzen", "Apply the default colors", "Appliquer les couleurs par défaut",
                        "Aplicar los colores predeterminados", "Applica i colori predefiniti",
                        "Aplicar as cores padrão", "Standaardkleuren toepassen", "Zastosuj domyślne kolory",
                        "既定の色を適用", "应用默认颜色", "Använd standardfärgerna",
                        "Varsayılan renkleri uygula"}},
                {ShortcutAction::widenFirstFrame,
                    {"Rahmen 1 breiter oder schmaler", "Make border 1 wider or narrower",
                        "Élargir ou affiner le cadre 1", "Ensanchar o estrechar el marco 1",
                        "Allarga o restringi la cornice 1", "Alargar ou estreitar a moldura 1",
                        "Kader 1 breder of smaller maken", "Poszerz lub zwęź ramkę 1",
                        "フレーム 1 を太く／細くする", "加宽或收窄边框 1", "Gör ram 1 bredare eller smalare",
                        "Çerçeve 1’i genişlet veya daralt"}},
                {ShortcutAction::widenSecondFrame,
                    {"Rahmen 2 anpassen (Doppelrahmen)", "Adjust border 2 in double-frame mode",
                        "Ajuster le cadre 2 en mode double cadre",
                        "Ajustar el marco 2 en modo de marco doble",
                        "Regola la cornice 2 in modalità doppia cornice",
                        "Ajustar a moldura 2 no modo de moldura dupla",
                        "Kader 2 aanpassen in dubbelkadermodus", "Dostosuj ramkę 2 w trybie podwójnej ramki",
                        "ダブルフレームでフレーム 2 を調整", "在双框模式下调整边框 2",
                        "Justera ram 2 i läget dubbel ram", "Çift çerçeve modunda çerçeve 2’yi ayarla"}},
            }},
        {ShortcutSheetGlyph::viewfinder,
            {"Vorschau", "Preview", "Aperçu", "Vista previa", "Anteprima", "Pré-visualização", "Voorbeeld",
                "Podgląd", "プレビュー", "预览", "Förhandsvisning", "Önizleme"},
            {
                {ShortcutAction::openQuickLook,
                    {"Quick Look für die aktuelle Vorschau", "Open Quick Look for the current preview",
                        "Ouvrir Quick Look pour l’aperçu actuel",
                        "Abrir Quick Look de la vista previa actual",
                        "Apri Quick Look per l’anteprima attuale",
                        "Abrir o Quick Look da pré-visualização atual",
                        "Quick Look openen voor het huidige voorbeeld",
                        "Otwórz Quick Look dla bieżącego podglądu", "現在のプレビューを Quick Look で表示",
                        "用 Quick Look 查看当前预览", "Öppna Quick Look för den aktuella förhandsvisningen",
                        "Geçerli önizleme için Quick Look’u aç"}},
            }},
        {ShortcutSheetGlyph::shareArrow,
            {"Ausgabe & Teilen", "Output & Sharing", "Sortie et partage", "Salida y compartir",
                "Salvataggio e condivisione", "Guardar e compartilhar", "Uitvoer en delen",
                "Zapis i udostępnianie", "出力と共有", "输出与分享", "Utdata och delning",
                "Çıktı ve Paylaşım"},
            {
                {ShortcutAction::savePreview,
                    {"Aktuelle Vorschau speichern", "Save the current preview", "Enregistrer l’aperçu actuel",
                        "Guardar la vista previa actual", "Salva l’anteprima attuale",
                        "Guardar a pré-visualização atual", "Huidig voorbeeld opslaan",
                        "Zapisz bieżący podgląd", "現在のプレビューを保存", "保存当前预览",
                        "Spara den aktuella förhandsvisningen", "Geçerli önizlemeyi kaydet"}},
                {ShortcutAction::printPreview,
                    {"Aktuelle Vorschau drucken", "Print the current preview", "Imprimer l’aperçu actuel",
                        "Imprimir la vista previa actual", "Stampa l’anteprima attuale",
                        "Imprimir a pré-visualização atual", "Huidig voorbeeld afdrukken",
                        "Drukuj bieżący podgląd", "現在のプレビューを印刷", "打印当前预览",
                        "Skriv ut den aktuella förhandsvisningen", "Geçerli önizlemeyi yazdır"}},
                {ShortcutAction::shareViaMenu, openShareMenu},
                {ShortcutAction::shareViaMail,
                    {"Vorschau per E-Mail teilen", "Share the preview via email",
                        "Partager l’aperçu par e-mail", "Compartir la vista previa por correo",
                        "Condividi l’anteprima via e-mail", "Compartilhar a pré-visualização por e-mail",
                        "Voorbeeld delen via e-mail", "Udostępnij podgląd e-mailem",
                        "プレビューをメールで共有", "通过电子邮件分享预览",
                        "Dela förhandsvisningen via e-post", "Önizlemeyi e-postayla paylaş"}},
                {ShortcutAction::shareViaMessages, openShareMenu},
                {ShortcutAction::copyPreview,
                    {"Vorschau in die Zwischenablage kopieren", "Copy the preview to the clipboard",
                        "Copier l’aperçu dans le presse-papiers", "Copiar la vista previa al portapapeles",
                        "Copia l’anteprima negli appunti",
                        "Copiar a pré-visualização para a área de transferência",
                        "Voorbeeld naar het klembord kopiëren", "Skopiuj podgląd do schowka",
                        "プレビューをクリップボードにコピー", "将预览复制到剪贴板",
                        "Kopiera förhandsvisningen till urklipp", "Önizlemeyi panoya kopyala"}},
                {ShortcutAction::pastePreview,
                    {"Bild aus der Zwischenablage laden", "Load an image from the clipboard",
                        "Charger une image depuis le presse-papiers", "Cargar una imagen del portapapeles",
                        "Carica un’immagine dagli appunti", "Carregar uma imagem da área de transferência",
                        "Afbeelding van het klembord laden", "Wczytaj obraz ze schowka",
                        "クリップボードから画像を読み込む", "从剪贴板载入图像", "Läs in en bild från urklipp",
                        "Panodan bir görsel yükle"}},
            }},
        {ShortcutSheetGlyph::sparkleStack,
            {"App & Navigation", "App & Navigation", "Application et navigation", "Aplicación y navegación",
                "App e navigazione", "Programa e navegação", "App en navigatie", "Aplikacja i nawigacja",
                "アプリと操作", "应用与导航", "App och navigering", "Uygulama ve Gezinme"},
            {
                {ShortcutAction::openPreferences,
                    {"Einstellungen öffnen", "Open preferences", "Ouvrir les préférences",
                        "Abrir las preferencias", "Apri le preferenze", "Abrir as preferências",
                        "Voorkeuren openen", "Otwórz preferencje", "環境設定を開く", "打开偏好设置",
                        "Öppna inställningar", "Tercihleri aç"}},
                {ShortcutAction::closeTopmost,
                    {"Offene Menüs schließen oder aktuelle Ansicht verlassen",
                        "Close open menus or leave the current view",
                        "Fermer les menus ouverts ou quitter la vue actuelle",
                        "Cerrar los menús abiertos o salir de la vista actual",
                        "Chiudi i menu aperti o esci dalla vista corrente",
                        "Fechar os menus abertos ou sair da vista atual",
                        "Open menu’s sluiten of de huidige weergave verlaten",
                        "Zamknij otwarte menu lub opuść bieżący widok",
                        "開いているメニューを閉じるか、現在の表示から戻る", "关闭已打开的菜单或离开当前视图",
                        "Stäng öppna menyer eller lämna aktuell vy",
                        "Açık menüleri kapat veya geçerli görünümden çık"}},
            }},
    }};
    // The reference stays valid after the return because the table is static; callers can read it
    // without a copy.
    return table;
}

} // namespace

// Picks the text for a language code. The match is exact and case-sensitive, so the caller has to
// pass the bare two-letter form: "pt" finds the Portuguese text, while "pt-BR" or "PT" matches no
// pair and ends in English.
QString shortcutSheetCopy(const ShortcutSheetTexts& texts, const QString& languageCode)
{
    // Pairs each code with the matching text of this one set, so the array is made anew at each
    // call; it holds pointers only and copies no strings. English has no pair, since it is what
    // remains when none matches. A new language needs a pair here as well as its text in each set,
    // or its users see English.
    const std::pair<const char*, const char*> byCode[] = {
        {"de", texts.de},
        {"fr", texts.fr},
        {"es", texts.es},
        {"it", texts.it},
        {"pt", texts.pt},
        {"nl", texts.nl},
        {"pl", texts.pl},
        {"ja", texts.ja},
        {"zh", texts.zh},
        {"sv", texts.sv},
        {"tr", texts.tr},
    };
    // A plain search from the top that ends at the first match: "ja" is found at the eighth pair,
    // and an unknown code runs through all eleven.
    for (const auto& [code, text] : byCode) {
        // The codes are plain ASCII, so a Latin-1 comparison is exact. The texts are not: they are
        // decoded as UTF-8, because read as Latin-1 the two bytes of an "ü" would turn into two
        // wrong characters.
        if (languageCode == QLatin1String(code))
            return QString::fromUtf8(text);
    }
    // Serves "en", an empty code and any code without a pair. The fallback goes by the code alone:
    // for a listed language its text is returned as it stands, and English is not tried even if
    // that text is empty.
    return QString::fromUtf8(texts.en);
}

// The same choice for the language the application is set to now. Use the form with a code to get
// a certain language whatever the setting.
QString shortcutSheetCopy(const ShortcutSheetTexts& texts)
{
    // The code is asked for at each call and not kept, so the next text fetched after a switch is
    // already in the new language.
    return shortcutSheetCopy(texts, L10n::currentLanguageCode());
}

// Makes a new, independent list at each call, which the caller owns and may change without
// touching the table. The ids are random and made here, so the same row has another id in the next
// list: they tell rows apart within one list, but cannot be used to find a row again in a later
// one. A view that relies on them has to keep the list it got.
QList<ShortcutCheatSheetGroup> shortcutCheatSheetGroups()
{
    QList<ShortcutCheatSheetGroup> groups;
    // Taken by reference, since a copy of an entry would copy its whole vector of rows for
    // nothing.
    for (const GroupEntry& entry : entries()) {
        ShortcutCheatSheetGroup group;
        // The braces fill an item by position: id, key text, words. The id is needed because the
        // words alone do not tell rows apart; the two that open the share menu read the same in
        // each language. The key text is decoded as UTF-8, like the words.
        for (const ItemEntry& item : entry.items)
            group.items.append(
                {QUuid::createUuid(), QString::fromUtf8(ShortcutTable::of(item.shortcut).sheetKeys),
                    shortcutSheetCopy(item.action)});
        // A group gets an id of its own, apart from those of its rows. With 23 rows in 5 groups,
        // one call makes 28 ids.
        group.id = QUuid::createUuid();
        group.icon = entry.icon;
        // Resolved by the same lookup as the rows above, so title and rows come out in one
        // language as long as the setting does not change during the call.
        group.title = shortcutSheetCopy(entry.title);
        // Moved, so the rows just collected are handed over and not copied. The group must not be
        // read after this; the next pass starts with a new one.
        groups.append(std::move(group));
    }
    return groups;
}
