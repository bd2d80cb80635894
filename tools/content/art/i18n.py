"""Every translated word of the game's pictures and text files, in one place.

Guide and shop pictures use the guide language names (zh_hans, zh_hant);
the text files use the text codes (zhs, zht).
"""

GUIDE_LANGS = ["de", "es", "fr", "hi", "in", "it", "ja", "ko", "pt", "ru", "th", "tr", "vi",
               "zh_hant", "zh_hans", "en"]

TEXT_CODES = ["ko", "ja", "de", "es", "fr", "hi", "in", "it", "pt", "ru", "th", "tr", "vi",
              "zhs", "zht", "en"]

TEXT_TO_GUIDE = {c: c for c in TEXT_CODES}
TEXT_TO_GUIDE.update({"zhs": "zh_hans", "zht": "zh_hant"})

# Pango language tags, so the shaper picks the right glyph forms (Han variants).
PANGO_LANG = {"de": "de", "es": "es", "fr": "fr", "hi": "hi", "in": "id", "it": "it", "ja": "ja",
              "ko": "ko", "pt": "pt", "ru": "ru", "th": "th", "tr": "tr", "vi": "vi",
              "zh_hant": "zh-tw", "zh_hans": "zh-cn", "en": "en"}

NBSP = "\u00a0"

# tip -> lang -> (title, explanation)
GUIDE = {
    "line": {
        "en": ("Clear lines", "Fill a straight row of cells in any of the three directions to clear it."),
        "de": ("Reihen abräumen", "Fülle eine gerade Reihe in einer der drei Richtungen, um sie abzuräumen."),
        "es": ("Completa líneas", "Llena una fila recta en cualquiera de las tres direcciones para eliminarla."),
        "fr": ("Complétez des lignes", "Remplissez une ligne droite dans l'une des trois directions pour l'effacer."),
        "it": ("Completa le linee", "Riempi una fila dritta in una delle tre direzioni per eliminarla."),
        "pt": ("Complete linhas", "Preencha uma fileira reta em qualquer uma das três direções para limpá-la."),
        "ru": ("Собирайте линии", "Заполните прямую линию в любом из трёх направлений, чтобы убрать её."),
        "tr": ("Sıraları temizle", "Üç yönden birinde düz bir sırayı doldurarak temizle."),
        "vi": ("Xóa hàng", "Lấp đầy một hàng thẳng theo một trong ba hướng để xóa nó."),
        "in": ("Hapus baris", "Penuhi satu baris lurus di salah satu dari tiga arah untuk menghapusnya."),
        "hi": ("लाइनें साफ़ करें", "तीनों में से किसी भी दिशा में एक सीधी लाइन भरें, वह साफ़ हो जाएगी।"),
        "th": ("เคลียร์แถว", "เติมแถวตรงให้เต็มในทิศทางใดก็ได้จากสามทิศทาง เพื่อเคลียร์แถวนั้น"),
        "ja": ("ラインを消そう", "3つの方向のどれかで、まっすぐな列をうめると消えます。"),
        "ko": ("줄 지우기", "세 방향 중 어느 쪽이든 한 줄을 가득 채우면 사라집니다."),
        "zh_hans": ("消除直线", "在三个方向中的任意一个方向填满一整条直线即可消除。"),
        "zh_hant": ("消除直線", "在三個方向中的任一方向填滿一整條直線即可消除。"),
    },
    "color": {
        "en": ("Colour mission", "Clear cells of the colours shown at the top. Each colour has its own symbol."),
        "de": ("Farbmission", "Räume Zellen in den oben gezeigten Farben ab. Jede Farbe hat ihr eigenes Symbol."),
        "es": ("Misión de color", "Elimina casillas de los colores indicados arriba. Cada color tiene su símbolo."),
        "fr": ("Mission couleur", "Effacez des cases des couleurs affichées en haut. Chaque couleur a son symbole."),
        "it": ("Missione colore", "Elimina le celle dei colori mostrati in alto. Ogni colore ha il suo simbolo."),
        "pt": ("Missão de cor", "Limpe células das cores mostradas no topo. Cada cor tem seu próprio símbolo."),
        "ru": ("Цветное задание", "Убирайте клетки цветов, показанных вверху. У каждого цвета свой значок."),
        "tr": ("Renk görevi", "Üstte gösterilen renklerdeki hücreleri temizle. Her rengin kendi simgesi var."),
        "vi": ("Nhiệm vụ màu", "Xóa các ô có màu hiển thị ở trên. Mỗi màu có một biểu tượng riêng."),
        "in": ("Misi warna", "Hapus sel berwarna seperti yang tampil di atas. Tiap warna punya simbol sendiri."),
        "hi": ("रंग मिशन", "ऊपर दिखाए गए रंगों के खाने साफ़ करें। हर रंग का अपना चिह्न है।"),
        "th": ("ภารกิจสี", "เคลียร์ช่องที่มีสีตามที่แสดงด้านบน แต่ละสีมีสัญลักษณ์ของตัวเอง"),
        "ja": ("カラーミッション", "上に表示された色のマスを消しましょう。色ごとにマークがあります。"),
        "ko": ("색깔 미션", "위에 표시된 색깔의 칸을 지우세요. 색마다 고유한 기호가 있어요."),
        "zh_hans": ("颜色任务", "消除上方显示颜色的格子。每种颜色都有自己的符号。"),
        "zh_hant": ("顏色任務", "消除上方顯示顏色的格子。每種顏色都有自己的符號。"),
    },
    "frozen": {
        "en": ("Frozen cells", "A line clear breaks the ice first. Break ice often, or it spreads!"),
        "de": ("Gefrorene Zellen", "Eine volle Reihe bricht zuerst das Eis. Brich oft Eis, sonst breitet es sich aus!"),
        "es": ("Casillas congeladas", "Una línea completa rompe primero el hielo. ¡Rómpelo a menudo o se extenderá!"),
        "fr": ("Cases gelées", "Une ligne complète brise d'abord la glace. Brisez-la souvent, sinon elle s'étend" + NBSP + "!"),
        "it": ("Celle ghiacciate", "Una linea completa rompe prima il ghiaccio. Rompilo spesso o si diffonderà!"),
        "pt": ("Células congeladas", "Uma linha completa quebra o gelo primeiro. Quebre sempre, ou ele se espalha!"),
        "ru": ("Замёрзшие клетки", "Полная линия сначала разбивает лёд. Разбивайте его чаще, иначе он разрастётся!"),
        "tr": ("Donmuş hücreler", "Tamamlanan sıra önce buzu kırar. Buzu sık kır, yoksa yayılır!"),
        "vi": ("Ô đóng băng", "Hàng đầy sẽ phá băng trước. Hãy phá băng thường xuyên, nếu không băng sẽ lan ra!"),
        "in": ("Sel beku", "Baris penuh memecahkan es lebih dulu. Sering pecahkan es, atau es akan menyebar!"),
        "hi": ("जमे हुए खाने", "पूरी लाइन पहले बर्फ़ तोड़ती है। बर्फ़ बार-बार तोड़ें, वरना वह फैल जाएगी!"),
        "th": ("ช่องน้ำแข็ง", "แถวที่เต็มจะทุบน้ำแข็งก่อน หมั่นทุบน้ำแข็งบ่อย ๆ ไม่อย่างนั้นมันจะลามออกไป!"),
        "ja": ("こおったマス", "そろった列はまず氷をこわします。氷はこまめにこわさないと広がります！"),
        "ko": ("얼어붙은 칸", "줄을 채우면 먼저 얼음이 깨집니다. 얼음을 자주 깨지 않으면 퍼져요!"),
        "zh_hans": ("冰冻格子", "填满的直线会先打碎冰块。要经常破冰，否则冰会蔓延！"),
        "zh_hant": ("冰凍格子", "填滿的直線會先打碎冰塊。要經常破冰，否則冰會蔓延！"),
    },
    "solid": {
        "en": ("Solid blocks", "Solid blocks take several line clears. The number shows the hits left."),
        "de": ("Feste Blöcke", "Feste Blöcke brauchen mehrere volle Reihen. Die Zahl zeigt die übrigen Treffer."),
        "es": ("Bloques sólidos", "Los bloques sólidos necesitan varias líneas. El número indica los golpes restantes."),
        "fr": ("Blocs solides", "Les blocs solides demandent plusieurs lignes. Le nombre indique les coups restants."),
        "it": ("Blocchi solidi", "I blocchi solidi richiedono più linee. Il numero indica i colpi rimasti."),
        "pt": ("Blocos sólidos", "Blocos sólidos precisam de várias linhas. O número mostra os golpes restantes."),
        "ru": ("Прочные блоки", "Прочным блокам нужно несколько линий. Число показывает, сколько ударов осталось."),
        "tr": ("Sağlam bloklar", "Sağlam bloklar birkaç sıra ister. Sayı kalan vuruşu gösterir."),
        "vi": ("Khối cứng", "Khối cứng cần xóa nhiều hàng. Con số cho biết số lần đánh còn lại."),
        "in": ("Blok padat", "Blok padat butuh beberapa baris penuh. Angkanya menunjukkan sisa pukulan."),
        "hi": ("मज़बूत ब्लॉक", "मज़बूत ब्लॉक के लिए कई लाइनें चाहिए। संख्या बची हुई चोटें दिखाती है।"),
        "th": ("บล็อกแข็ง", "บล็อกแข็งต้องเคลียร์หลายแถว ตัวเลขบอกจำนวนครั้งที่เหลือ"),
        "ja": ("かたいブロック", "かたいブロックは何回か消す必要があります。数字は残りの回数です。"),
        "ko": ("단단한 블록", "단단한 블록은 여러 번 지워야 합니다. 숫자는 남은 횟수예요."),
        "zh_hans": ("坚固方块", "坚固方块需要多次消除。数字表示剩余次数。"),
        "zh_hant": ("堅固方塊", "堅固方塊需要多次消除。數字表示剩餘次數。"),
    },
    "vertical": {
        "en": ("Up and down", "Lines also run straight up and down. Fill the column to clear it."),
        "de": ("Senkrecht", "Reihen verlaufen auch senkrecht. Fülle die Spalte, um sie abzuräumen."),
        "es": ("En vertical", "Las líneas también van de arriba abajo. Llena la columna para eliminarla."),
        "fr": ("À la verticale", "Les lignes vont aussi de haut en bas. Remplissez la colonne pour l'effacer."),
        "it": ("In verticale", "Le linee vanno anche dall'alto in basso. Riempi la colonna per eliminarla."),
        "pt": ("Na vertical", "As linhas também vão de cima a baixo. Preencha a coluna para limpá-la."),
        "ru": ("По вертикали", "Линии идут и сверху вниз. Заполните столбец, чтобы убрать его."),
        "tr": ("Dikey sıralar", "Sıralar yukarıdan aşağıya da uzanır. Sütunu doldurarak temizle."),
        "vi": ("Hàng dọc", "Hàng cũng chạy thẳng từ trên xuống. Lấp đầy cột để xóa nó."),
        "in": ("Vertikal", "Baris juga membentang dari atas ke bawah. Penuhi kolomnya untuk menghapusnya."),
        "hi": ("ऊपर से नीचे", "लाइनें ऊपर से नीचे भी चलती हैं। कॉलम भरें, वह साफ़ हो जाएगा।"),
        "th": ("แนวตั้ง", "แถวมีแนวตั้งจากบนลงล่างด้วย เติมคอลัมน์ให้เต็มเพื่อเคลียร์"),
        "ja": ("たての列", "列は上から下にもあります。たての列をうめると消えます。"),
        "ko": ("세로 줄", "줄은 위아래로도 이어집니다. 세로 줄을 채우면 사라져요."),
        "zh_hans": ("竖直方向", "直线也可以是上下竖直的。填满一整列即可消除。"),
        "zh_hant": ("垂直方向", "直線也可以是上下垂直的。填滿一整欄即可消除。"),
    },
    "score": {
        "en": ("Score points", "Every cell scores. Clear several lines at once for a bonus!"),
        "de": ("Punkte sammeln", "Jede Zelle zählt. Räume mehrere Reihen auf einmal ab für einen Bonus!"),
        "es": ("Suma puntos", "Cada casilla suma. ¡Elimina varias líneas a la vez para ganar un bonus!"),
        "fr": ("Marquez des points", "Chaque case rapporte. Effacez plusieurs lignes d'un coup pour un bonus" + NBSP + "!"),
        "it": ("Fai punti", "Ogni cella vale punti. Elimina più linee insieme per un bonus!"),
        "pt": ("Marque pontos", "Cada célula vale pontos. Limpe várias linhas de uma vez para ganhar bônus!"),
        "ru": ("Набирайте очки", "Каждая клетка приносит очки. Убирайте несколько линий сразу ради бонуса!"),
        "tr": ("Puan topla", "Her hücre puan getirir. Aynı anda birkaç sıra temizle, bonus kazan!"),
        "vi": ("Ghi điểm", "Mỗi ô đều có điểm. Xóa nhiều hàng cùng lúc để nhận thưởng!"),
        "in": ("Kumpulkan skor", "Setiap sel memberi skor. Hapus beberapa baris sekaligus untuk bonus!"),
        "hi": ("अंक पाएँ", "हर खाने से अंक मिलते हैं। एक साथ कई लाइनें साफ़ करें और बोनस पाएँ!"),
        "th": ("ทำคะแนน", "ทุกช่องได้คะแนน เคลียร์หลายแถวพร้อมกันเพื่อรับโบนัส!"),
        "ja": ("スコアをかせごう", "マスごとに得点。いくつもの列を同時に消すとボーナス！"),
        "ko": ("점수 얻기", "칸마다 점수를 얻어요. 여러 줄을 한 번에 지우면 보너스!"),
        "zh_hans": ("获得分数", "每个格子都能得分。一次消除多条直线可获得奖励！"),
        "zh_hant": ("獲得分數", "每個格子都能得分。一次消除多條直線可獲得獎勵！"),
    },
}

# shop item descriptions: item1 is the single cell (item plus), item2 the hammer (item minus)
SHOP = {
    "item1": {
        "en": ("Single Cell", "Place one cell on any free spot of the board."),
        "de": ("Einzelzelle", "Setze eine Zelle auf ein beliebiges freies Feld."),
        "es": ("Casilla extra", "Coloca una casilla en cualquier espacio libre del tablero."),
        "fr": ("Case bonus", "Placez une case sur n'importe quel emplacement libre."),
        "it": ("Cella singola", "Posiziona una cella in qualsiasi spazio libero."),
        "pt": ("Célula extra", "Coloque uma célula em qualquer espaço livre do tabuleiro."),
        "ru": ("Одна клетка", "Поставьте клетку на любое свободное место поля."),
        "tr": ("Tek hücre", "Tahtadaki herhangi bir boş yere bir hücre koy."),
        "vi": ("Ô đơn", "Đặt một ô vào bất kỳ chỗ trống nào trên bàn."),
        "in": ("Sel tunggal", "Letakkan satu sel di tempat kosong mana pun di papan."),
        "hi": ("एक खाना", "बोर्ड पर किसी भी खाली जगह पर एक खाना रखें।"),
        "th": ("ช่องเดี่ยว", "วางหนึ่งช่องบนที่ว่างใดก็ได้บนกระดาน"),
        "ja": ("シングルマス", "ボードの空いている好きな場所にマスを1つ置けます。"),
        "ko": ("한 칸 블록", "보드의 빈 곳 어디에나 한 칸을 놓을 수 있어요."),
        "zh_hans": ("单格方块", "在棋盘上任意空位放置一个格子。"),
        "zh_hant": ("單格方塊", "在棋盤上任意空位放置一個格子。"),
    },
    "item2": {
        "en": ("Hammer", "Knocks one hit or one ice cover off up to four cells."),
        "de": ("Hammer", "Entfernt bei bis zu vier Zellen einen Treffer oder eine Eisschicht."),
        "es": ("Martillo", "Quita un golpe o una capa de hielo a hasta cuatro casillas."),
        "fr": ("Marteau", "Retire un coup ou une couche de glace sur jusqu'à quatre cases."),
        "it": ("Martello", "Toglie un colpo o uno strato di ghiaccio fino a quattro celle."),
        "pt": ("Martelo", "Tira um golpe ou uma camada de gelo de até quatro células."),
        "ru": ("Молот", "Снимает удар или слой льда максимум с четырёх клеток."),
        "tr": ("Çekiç", "En fazla dört hücreden bir vuruş ya da bir buz katmanı kaldırır."),
        "vi": ("Búa", "Gỡ một lần đánh hoặc một lớp băng khỏi tối đa bốn ô."),
        "in": ("Palu", "Melepas satu pukulan atau satu lapis es dari hingga empat sel."),
        "hi": ("हथौड़ा", "ज़्यादा से ज़्यादा चार खानों से एक चोट या बर्फ़ की एक परत हटाता है।"),
        "th": ("ค้อน", "ลบการโจมตีหนึ่งครั้งหรือน้ำแข็งหนึ่งชั้น ได้สูงสุดสี่ช่อง"),
        "ja": ("ハンマー", "最大4マスから、ヒット1回分または氷1枚を取りのぞきます。"),
        "ko": ("망치", "최대 네 칸에서 한 번의 타격 또는 얼음 한 겹을 없애요."),
        "zh_hans": ("锤子", "最多对四个格子各去除一次耐久或一层冰。"),
        "zh_hant": ("鎚子", "最多對四個格子各去除一次耐久或一層冰。"),
    },
}

# text file messages: code -> key -> text
TEXT_KEYS = ["REQUIRED_GAMECENTER", "QUIT_APPLICATION", "QUIT_GAME", "REVIEW_RECOMMAND", "RESTART",
             "NOT_ENOUGH_ITEM", "CANNOT_USE"]

TEXTS = {
    "en": ["Please sign in to the game service to use this feature.",
           "Do you want to quit the game?",
           "Leave this game? Your progress in it will be lost.",
           "Enjoying Tessarinth? Please rate us in the store!",
           "Start this game again from the beginning?",
           "Not enough! Get more in the shop.",
           "You can't use this item right now."],
    "ko": ["이 기능을 사용하려면 게임 서비스에 로그인해 주세요.",
           "게임을 종료할까요?",
           "게임을 나갈까요? 진행 상황은 저장되지 않아요.",
           "Tessarinth가 재미있나요? 스토어에 평점을 남겨 주세요!",
           "처음부터 다시 시작할까요?",
           "부족해요! 상점에서 더 얻을 수 있어요.",
           "지금은 이 아이템을 사용할 수 없어요."],
    "ja": ["この機能を使うにはゲームサービスにログインしてください。",
           "ゲームを終了しますか？",
           "ゲームをやめますか？進行状況は失われます。",
           "Tessarinthを楽しんでいますか？ストアで評価をお願いします！",
           "最初からやり直しますか？",
           "足りません！ショップで手に入れましょう。",
           "今はこのアイテムを使えません。"],
    "de": ["Melde dich beim Spieldienst an, um diese Funktion zu nutzen.",
           "Möchtest du das Spiel beenden?",
           "Dieses Spiel verlassen? Der Fortschritt geht verloren.",
           "Gefällt dir Tessarinth? Bewerte uns im Store!",
           "Dieses Spiel von vorn beginnen?",
           "Nicht genug! Im Shop gibt es mehr.",
           "Dieses Item kannst du gerade nicht benutzen."],
    "es": ["Inicia sesión en el servicio de juegos para usar esta función.",
           "¿Quieres salir del juego?",
           "¿Abandonar la partida? Se perderá tu progreso.",
           "¿Te gusta Tessarinth? ¡Valóranos en la tienda!",
           "¿Empezar la partida de nuevo?",
           "¡No tienes suficiente! Consigue más en la tienda.",
           "No puedes usar este objeto ahora."],
    "fr": ["Connectez-vous au service de jeux pour utiliser cette fonction.",
           "Voulez-vous quitter le jeu" + NBSP + "?",
           "Quitter la partie" + NBSP + "? Votre progression sera perdue.",
           "Vous aimez Tessarinth" + NBSP + "? Donnez-nous une note dans la boutique" + NBSP + "!",
           "Recommencer la partie depuis le début" + NBSP + "?",
           "Pas assez" + NBSP + "! Obtenez-en plus dans la boutique.",
           "Vous ne pouvez pas utiliser cet objet pour le moment."],
    "hi": ["इस सुविधा के लिए गेम सेवा में साइन इन करें।",
           "क्या आप गेम बंद करना चाहते हैं?",
           "क्या यह गेम छोड़ना है? आपकी प्रगति खो जाएगी।",
           "Tessarinth पसंद आ रहा है? स्टोर में हमें रेटिंग दें!",
           "क्या गेम शुरू से दोबारा खेलें?",
           "काफ़ी नहीं है! दुकान से और पाएँ।",
           "अभी यह आइटम इस्तेमाल नहीं कर सकते।"],
    "in": ["Masuk ke layanan game untuk memakai fitur ini.",
           "Keluar dari game?",
           "Tinggalkan permainan ini? Progresmu akan hilang.",
           "Suka Tessarinth? Beri kami rating di toko!",
           "Mulai ulang permainan dari awal?",
           "Tidak cukup! Dapatkan lagi di toko.",
           "Item ini tidak bisa dipakai sekarang."],
    "it": ["Accedi al servizio di gioco per usare questa funzione.",
           "Vuoi uscire dal gioco?",
           "Abbandonare la partita? I progressi andranno persi.",
           "Ti piace Tessarinth? Lascia una valutazione nello store!",
           "Ricominciare la partita dall'inizio?",
           "Non basta! Ottienine altri nel negozio.",
           "Non puoi usare questo oggetto adesso."],
    "pt": ["Entre no serviço de jogos para usar este recurso.",
           "Deseja sair do jogo?",
           "Sair desta partida? Seu progresso será perdido.",
           "Está gostando de Tessarinth? Avalie-nos na loja!",
           "Recomeçar a partida do início?",
           "Não é suficiente! Consiga mais na loja.",
           "Você não pode usar este item agora."],
    "ru": ["Войдите в игровой сервис, чтобы использовать эту функцию.",
           "Выйти из игры?",
           "Покинуть эту игру? Прогресс будет потерян.",
           "Нравится Tessarinth? Оцените нас в магазине!",
           "Начать игру заново?",
           "Недостаточно! Получите больше в магазине.",
           "Сейчас этот предмет использовать нельзя."],
    "th": ["กรุณาลงชื่อเข้าใช้บริการเกมเพื่อใช้ฟีเจอร์นี้",
           "ต้องการออกจากเกมหรือไม่?",
           "ออกจากเกมนี้หรือไม่? ความคืบหน้าจะหายไป",
           "ชอบ Tessarinth ไหม? ให้คะแนนเราในสโตร์นะ!",
           "เริ่มเกมใหม่ตั้งแต่ต้นหรือไม่?",
           "ไม่พอ! รับเพิ่มได้ที่ร้านค้า",
           "ตอนนี้ยังใช้ไอเทมนี้ไม่ได้"],
    "tr": ["Bu özelliği kullanmak için oyun hizmetine giriş yap.",
           "Oyundan çıkmak istiyor musun?",
           "Bu oyundan ayrılsın mı? İlerlemen kaybolacak.",
           "Tessarinth'i beğendin mi? Mağazada bizi değerlendir!",
           "Oyun baştan başlasın mı?",
           "Yetersiz! Mağazadan daha fazlasını al.",
           "Bu eşyayı şu anda kullanamazsın."],
    "vi": ["Hãy đăng nhập dịch vụ trò chơi để dùng tính năng này.",
           "Bạn có muốn thoát trò chơi không?",
           "Rời ván chơi này? Tiến trình sẽ bị mất.",
           "Bạn thích Tessarinth chứ? Hãy đánh giá chúng tôi trên cửa hàng!",
           "Chơi lại từ đầu?",
           "Không đủ! Hãy nhận thêm trong cửa hàng.",
           "Hiện không thể dùng vật phẩm này."],
    "zhs": ["请登录游戏服务以使用此功能。",
            "要退出游戏吗？",
            "要离开本局游戏吗？当前进度将会丢失。",
            "喜欢 Tessarinth 吗？请在应用商店给我们评分！",
            "要从头重新开始吗？",
            "数量不足！去商店获取更多吧。",
            "现在无法使用此道具。"],
    "zht": ["請登入遊戲服務以使用此功能。",
            "要退出遊戲嗎？",
            "要離開本局遊戲嗎？目前進度將會遺失。",
            "喜歡 Tessarinth 嗎？請在商店給我們評分！",
            "要從頭重新開始嗎？",
            "數量不足！去商店取得更多吧。",
            "現在無法使用此道具。"],
}

# Words drawn into pictures: text-file key -> text code -> word. The text files
# carry them too, so every translation lives in one table per language. English
# is the shared default (res/<path>); another language gets its own copy of a
# picture (res/<code>/<path>) only where its words differ.
# Order of every row: en, ko, ja, de, es, fr, hi, in, it, pt, ru, th, tr, vi, zhs, zht.
_ROW = ["en", "ko", "ja", "de", "es", "fr", "hi", "in", "it", "pt", "ru", "th", "tr", "vi", "zhs", "zht"]
_WORD_ROWS = [
    # main menu and the in-game stage label
    ("LABEL_STAGE", ["STAGE", "스테이지", "ステージ", "LEVEL", "NIVEL", "NIVEAU", "स्टेज", "TAHAP", "LIVELLO",
                     "FASE", "УРОВЕНЬ", "ด่าน", "BÖLÜM", "MÀN", "关卡", "關卡"]),
    ("LABEL_ENDLESS", ["ENDLESS", "무한 모드", "エンドレス", "ENDLOS", "INFINITO", "INFINI", "अंतहीन",
                       "TANPA AKHIR", "INFINITO", "INFINITO", "БЕСКОНЕЧНЫЙ", "ไม่รู้จบ", "SONSUZ", "VÔ TẬN",
                       "无尽模式", "無盡模式"]),
    ("LABEL_SHOP", ["SHOP", "상점", "ショップ", "SHOP", "TIENDA", "BOUTIQUE", "दुकान", "TOKO", "NEGOZIO", "LOJA",
                    "МАГАЗИН", "ร้านค้า", "MAĞAZA", "CỬA HÀNG", "商店", "商店"]),
    ("LABEL_VERSUS", ["VERSUS", "대전", "対戦", "DUELL", "DUELO", "DUEL", "मुकाबला", "DUEL", "SFIDA", "DUELO",
                      "ДУЭЛЬ", "ดวล", "DÜELLO", "ĐỐI KHÁNG", "对战", "對戰"]),
    ("LABEL_TAGLINE", ["HEXA BLOCK PUZZLE", "육각 블록 퍼즐", "六角ブロックパズル", "HEXAGON-BLOCKPUZZLE",
                       "PUZLE DE BLOQUES HEXAGONALES", "PUZZLE DE BLOCS HEXAGONAUX", "षट्भुज ब्लॉक पहेली",
                       "PUZZLE BLOK HEKSAGON", "PUZZLE A BLOCCHI ESAGONALI", "QUEBRA-CABEÇA DE BLOCOS HEXAGONAIS",
                       "ШЕСТИУГОЛЬНАЯ ГОЛОВОЛОМКА", "ปริศนาบล็อกหกเหลี่ยม", "ALTIGEN BLOK BULMACASI",
                       "XẾP KHỐI LỤC GIÁC", "六角方块拼图", "六角方塊拼圖"]),
    # slide menu
    ("LABEL_GAME_SERVICE", ["GAME SERVICE", "게임 서비스", "ゲームサービス", "SPIELDIENST", "SERVICIO DE JUEGOS",
                            "SERVICE DE JEUX", "गेम सेवा", "LAYANAN GAME", "SERVIZIO DI GIOCO", "SERVIÇO DE JOGOS",
                            "ИГРОВОЙ СЕРВИС", "บริการเกม", "OYUN HİZMETİ", "DỊCH VỤ TRÒ CHƠI", "游戏服务", "遊戲服務"]),
    ("LABEL_ACHIEVEMENTS", ["ACHIEVEMENTS", "업적", "実績", "ERFOLGE", "LOGROS", "SUCCÈS", "उपलब्धियाँ",
                            "PENCAPAIAN", "OBIETTIVI", "CONQUISTAS", "ДОСТИЖЕНИЯ", "ความสำเร็จ", "BAŞARIMLAR",
                            "THÀNH TÍCH", "成就", "成就"]),
    ("LABEL_LEADERBOARDS", ["LEADERBOARDS", "순위표", "ランキング", "BESTENLISTEN", "CLASIFICACIONES",
                            "CLASSEMENTS", "लीडरबोर्ड", "PAPAN PERINGKAT", "CLASSIFICHE", "CLASSIFICAÇÕES",
                            "РЕЙТИНГИ", "กระดานผู้นำ", "SIRALAMALAR", "BẢNG XẾP HẠNG", "排行榜", "排行榜"]),
    ("LABEL_SIGN_IN", ["SIGN IN", "로그인", "ログイン", "ANMELDEN", "INICIAR SESIÓN", "CONNEXION", "साइन इन",
                       "MASUK", "ACCEDI", "ENTRAR", "ВОЙТИ", "ลงชื่อเข้าใช้", "GİRİŞ YAP", "ĐĂNG NHẬP", "登录",
                       "登入"]),
    ("LABEL_SIGN_OUT", ["SIGN OUT", "로그아웃", "ログアウト", "ABMELDEN", "CERRAR SESIÓN", "DÉCONNEXION",
                        "साइन आउट", "KELUAR", "ESCI", "SAIR", "ВЫЙТИ", "ออกจากระบบ", "ÇIKIŞ YAP", "ĐĂNG XUẤT",
                        "退出登录", "登出"]),
    # daily attendance
    ("LABEL_DAILY_REWARD", ["DAILY REWARD", "출석 보상", "デイリーボーナス", "TÄGLICHE BELOHNUNG", "PREMIO DIARIO",
                            "RÉCOMPENSE DU JOUR", "रोज़ का इनाम", "HADIAH HARIAN", "PREMIO GIORNALIERO",
                            "PRÊMIO DIÁRIO", "ЕЖЕДНЕВНАЯ НАГРАДА", "รางวัลประจำวัน", "GÜNLÜK ÖDÜL",
                            "QUÀ HẰNG NGÀY", "每日奖励", "每日獎勵"]),
    ("LABEL_DAY_N", ["DAY %d", "%d일차", "%d日目", "TAG %d", "DÍA %d", "JOUR %d", "दिन %d", "HARI %d",
                     "GIORNO %d", "DIA %d", "ДЕНЬ %d", "วันที่ %d", "%d. GÜN", "NGÀY %d", "第%d天", "第%d天"]),
    ("LABEL_GOT_IT", ["GOT IT", "수령 완료", "受取済み", "ERHALTEN", "RECIBIDO", "REÇU", "मिल गया", "DITERIMA",
                      "RICEVUTO", "RECEBIDO", "ПОЛУЧЕНО", "รับแล้ว", "ALINDI", "ĐÃ NHẬN", "已领取", "已領取"]),
    ("LABEL_OK", ["OK", "확인", "OK", "OK", "OK", "OK", "ठीक है", "OK", "OK", "OK", "ОК", "ตกลง", "TAMAM", "OK",
                  "确定", "確定"]),
    # popups
    ("LABEL_MORE", ["MORE", "더보기", "もっと", "MEHR", "MÁS", "PLUS", "और", "LAINNYA", "ALTRO", "MAIS", "ЕЩЁ",
                    "เพิ่มเติม", "DAHA FAZLA", "THÊM", "更多", "更多"]),
    ("LABEL_YES", ["YES", "예", "はい", "JA", "SÍ", "OUI", "हाँ", "YA", "SÌ", "SIM", "ДА", "ใช่", "EVET", "CÓ",
                   "是", "是"]),
    ("LABEL_NO", ["NO", "아니요", "いいえ", "NEIN", "NO", "NON", "नहीं", "TIDAK", "NO", "NÃO", "НЕТ", "ไม่",
                  "HAYIR", "KHÔNG", "否", "否"]),
    ("LABEL_PLAY", ["PLAY", "플레이", "プレイ", "SPIELEN", "JUGAR", "JOUER", "खेलें", "MAINKAN", "GIOCA", "JOGAR",
                    "ИГРАТЬ", "เล่น", "OYNA", "CHƠI", "开始", "開始"]),
    ("LABEL_CONTINUE", ["CONTINUE", "이어하기", "続ける", "WEITER", "CONTINUAR", "CONTINUER", "जारी रखें",
                        "LANJUTKAN", "CONTINUA", "CONTINUAR", "ПРОДОЛЖИТЬ", "เล่นต่อ", "DEVAM ET", "CHƠI TIẾP",
                        "继续", "繼續"]),
    ("LABEL_TITLE_MISSION", ["MISSION", "미션", "ミッション", "MISSION", "MISIÓN", "MISSION", "मिशन", "MISI",
                             "MISSIONE", "MISSÃO", "ЗАДАНИЕ", "ภารกิจ", "GÖREV", "NHIỆM VỤ", "任务", "任務"]),
    ("LABEL_TITLE_RESULT", ["RESULT", "결과", "結果", "ERGEBNIS", "RESULTADO", "RÉSULTAT", "परिणाम", "HASIL",
                            "RISULTATO", "RESULTADO", "РЕЗУЛЬТАТ", "ผลลัพธ์", "SONUÇ", "KẾT QUẢ", "结果", "結果"]),
    ("LABEL_TITLE_CONTINUE", ["CONTINUE?", "계속할까요?", "続けますか？", "WEITERSPIELEN?", "¿CONTINUAR?",
                              "CONTINUER" + NBSP + "?", "जारी रखें?", "LANJUTKAN?", "CONTINUARE?", "CONTINUAR?",
                              "ПРОДОЛЖИТЬ?", "เล่นต่อไหม?", "DEVAM ET?", "CHƠI TIẾP?", "要继续吗？", "要繼續嗎？"]),
    ("LABEL_TITLE_OPTIONS", ["OPTIONS", "설정", "設定", "OPTIONEN", "OPCIONES", "OPTIONS", "सेटिंग्स", "PENGATURAN",
                             "OPZIONI", "OPÇÕES", "НАСТРОЙКИ", "ตั้งค่า", "AYARLAR", "CÀI ĐẶT", "设置", "設定"]),
    ("LABEL_TITLE_REWARD", ["REWARD", "보상", "報酬", "BELOHNUNG", "PREMIO", "RÉCOMPENSE", "इनाम", "HADIAH",
                            "PREMIO", "PRÊMIO", "НАГРАДА", "รางวัล", "ÖDÜL", "PHẦN THƯỞNG", "奖励", "獎勵"]),
    ("LABEL_OUT_OF_MOVES", ["Out of moves!", "더 이상 놓을 곳이 없어요!", "もう置けません！", "Keine Züge mehr!",
                            "¡Sin movimientos!", "Plus de coups" + NBSP + "!", "चालें खत्म!",
                            "Tidak ada langkah lagi!", "Nessuna mossa!", "Sem jogadas!", "Ходов больше нет!",
                            "ไม่มีที่ให้วางแล้ว!", "Hamle kalmadı!", "Hết nước đi!", "无处可放了！", "無處可放了！"]),
    ("LABEL_KEEP_PLAYING", ["Keep playing with 3 block removers", "망치 3개로 계속 플레이하세요",
                            "ハンマー3個でプレイを続けよう", "Spiel weiter mit 3 Hämmern", "Sigue jugando con 3 martillos",
                            "Continuez avec 3 marteaux", "3 हथौड़ों के साथ खेलते रहें",
                            "Lanjutkan bermain dengan 3 palu", "Continua a giocare con 3 martelli",
                            "Continue jogando com 3 martelos", "Играйте дальше с 3 молотами",
                            "เล่นต่อด้วยค้อน 3 อัน", "3 çekiçle oynamaya devam et", "Chơi tiếp với 3 búa",
                            "使用 3 把锤子继续游戏", "使用 3 把鎚子繼續遊戲"]),
    # result popup
    ("LABEL_MENU", ["MENU", "메뉴", "メニュー", "MENÜ", "MENÚ", "MENU", "मेनू", "MENU", "MENU", "MENU", "МЕНЮ",
                    "เมนู", "MENÜ", "MENU", "菜单", "選單"]),
    ("LABEL_NEXT", ["NEXT", "다음", "次へ", "WEITER", "SIGUIENTE", "SUIVANT", "अगला", "LANJUT", "AVANTI",
                    "PRÓXIMO", "ДАЛЕЕ", "ถัดไป", "SONRAKİ", "TIẾP", "下一关", "下一關"]),
    ("LABEL_RETRY", ["RETRY", "다시 하기", "リトライ", "NOCHMAL", "REINTENTAR", "REJOUER", "फिर से", "ULANGI",
                     "RIPROVA", "REPETIR", "ЗАНОВО", "เล่นใหม่", "TEKRAR", "CHƠI LẠI", "重试", "重試"]),
    ("LABEL_CLEAR", ["CLEAR!", "클리어!", "クリア！", "GESCHAFFT!", "¡SUPERADO!", "RÉUSSI" + NBSP + "!",
                     "पूरा हुआ!", "BERHASIL!", "SUPERATO!", "CONCLUÍDO!", "ПРОЙДЕНО!", "ผ่านด่าน!", "TAMAMLANDI!",
                     "HOÀN THÀNH!", "过关！", "過關！"]),
    ("LABEL_FAILED", ["FAILED", "실패", "失敗", "GESCHEITERT", "FALLIDO", "ÉCHEC", "असफल", "GAGAL", "FALLITO",
                      "FALHOU", "НЕУДАЧА", "ไม่ผ่าน", "BAŞARISIZ", "THẤT BẠI", "失败", "失敗"]),
    ("LABEL_YOU_LOSE", ["YOU LOSE", "패배", "敗北", "VERLOREN", "HAS PERDIDO", "PERDU", "आप हार गए", "KAMU KALAH",
                        "HAI PERSO", "VOCÊ PERDEU", "ПОРАЖЕНИЕ", "คุณแพ้", "KAYBETTİN", "BẠN THUA", "你输了",
                        "你輸了"]),
    ("LABEL_YOU_WIN", ["YOU WIN!", "승리!", "勝利！", "GEWONNEN!", "¡HAS GANADO!", "GAGNÉ" + NBSP + "!",
                       "आप जीत गए!", "KAMU MENANG!", "HAI VINTO!", "VOCÊ VENCEU!", "ПОБЕДА!", "คุณชนะ!",
                       "KAZANDIN!", "BẠN THẮNG!", "你赢了！", "你贏了！"]),
    ("LABEL_NEW", ["NEW!", "신기록", "新記録", "NEU!", "¡NUEVO!", "RECORD", "नया!", "BARU!", "NUOVO!", "NOVO!",
                   "РЕКОРД!", "ใหม่!", "YENİ!", "MỚI!", "新纪录", "新紀錄"]),
    ("LABEL_BOARD", ["BOARD", "보드", "ボード", "SPIELFELD", "TABLERO", "PLATEAU", "बोर्ड", "PAPAN", "GRIGLIA",
                     "TABULEIRO", "ПОЛЕ", "กระดาน", "TAHTA", "BÀN CHƠI", "棋盘", "棋盤"]),
    ("LABEL_TAP_TO_RETURN", ["TAP TO RETURN", "탭하여 돌아가기", "タップでもどる", "ZURÜCK", "TOCA PARA VOLVER",
                             "TOUCHER POUR REVENIR", "वापस जाएँ", "KETUK UNTUK KEMBALI", "TOCCA PER TORNARE",
                             "TOQUE PARA VOLTAR", "НАЗАД", "แตะเพื่อกลับ", "GERİ DÖN", "CHẠM ĐỂ QUAY LẠI",
                             "点击返回", "點擊返回"]),
    # settings and pause
    ("LABEL_DAY", ["DAY", "낮", "昼", "TAG", "DÍA", "JOUR", "दिन", "SIANG", "GIORNO", "DIA", "ДЕНЬ", "กลางวัน",
                   "GÜNDÜZ", "NGÀY", "白天", "白天"]),
    ("LABEL_NIGHT", ["NIGHT", "밤", "夜", "NACHT", "NOCHE", "NUIT", "रात", "MALAM", "NOTTE", "NOITE", "НОЧЬ",
                     "กลางคืน", "GECE", "ĐÊM", "夜晚", "夜晚"]),
    ("LABEL_AUTO", ["AUTO", "자동", "自動", "AUTO", "AUTO", "AUTO", "ऑटो", "OTOMATIS", "AUTO", "AUTO", "АВТО",
                    "อัตโนมัติ", "OTOMATİK", "TỰ ĐỘNG", "自动", "自動"]),
    ("LABEL_SOUND_ON", ["SOUND ON", "소리 켬", "サウンド ON", "TON AN", "CON SONIDO", "SON ACTIVÉ", "आवाज़ चालू",
                        "SUARA AKTIF", "AUDIO SÌ", "SOM LIGADO", "ЗВУК ВКЛ.", "เปิดเสียง", "SES AÇIK",
                        "ÂM THANH: BẬT", "声音：开", "聲音：開"]),
    ("LABEL_SOUND_OFF", ["SOUND OFF", "소리 끔", "サウンド OFF", "TON AUS", "SIN SONIDO", "SON COUPÉ", "आवाज़ बंद",
                         "SUARA MATI", "AUDIO NO", "SOM DESLIGADO", "ЗВУК ВЫКЛ.", "ปิดเสียง", "SES KAPALI",
                         "ÂM THANH: TẮT", "声音：关", "聲音：關"]),
    ("LABEL_FREE_GOLD", ["FREE GOLD", "무료 골드", "無料ゴールド", "GRATIS-GOLD", "ORO GRATIS", "OR GRATUIT",
                         "मुफ़्त सोना", "EMAS GRATIS", "ORO GRATIS", "OURO GRÁTIS", "БЕСПЛАТНОЕ ЗОЛОТО", "ทองฟรี",
                         "BEDAVA ALTIN", "VÀNG MIỄN PHÍ", "免费金币", "免費金幣"]),
    ("LABEL_HELP", ["HELP", "도움말", "ヘルプ", "HILFE", "AYUDA", "AIDE", "मदद", "BANTUAN", "AIUTO", "AJUDA",
                    "ПОМОЩЬ", "ช่วยเหลือ", "YARDIM", "TRỢ GIÚP", "帮助", "說明"]),
    ("LABEL_RATE_US", ["RATE US", "평가하기", "評価する", "BEWERTEN", "VALÓRANOS", "NOTEZ-NOUS", "रेटिंग दें",
                       "BERI RATING", "VALUTACI", "AVALIE-NOS", "ОЦЕНИТЬ", "ให้คะแนน", "BİZİ DEĞERLENDİR",
                       "ĐÁNH GIÁ", "给我们评分", "給我們評分"]),
    ("LABEL_RESUME", ["RESUME", "계속하기", "再開", "FORTSETZEN", "REANUDAR", "REPRENDRE", "फिर शुरू करें",
                      "LANJUTKAN", "RIPRENDI", "RETOMAR", "ПРОДОЛЖИТЬ", "เล่นต่อ", "DEVAM ET", "TIẾP TỤC", "继续",
                      "繼續"]),
    ("LABEL_PRIVACY", ["PRIVACY", "개인정보", "プライバシー", "DATENSCHUTZ", "PRIVACIDAD", "CONFIDENTIALITÉ",
                       "गोपनीयता", "PRIVASI", "PRIVACY", "PRIVACIDADE", "КОНФИДЕНЦИАЛЬНОСТЬ", "ความเป็นส่วนตัว",
                       "GİZLİLİK", "QUYỀN RIÊNG TƯ", "隐私", "隱私"]),
    # shop and the endless head-up display
    ("LABEL_GOLD", ["GOLD", "골드", "ゴールド", "GOLD", "ORO", "OR", "सोना", "EMAS", "ORO", "OURO", "ЗОЛОТО",
                    "ทอง", "ALTIN", "VÀNG", "金币", "金幣"]),
    ("LABEL_ITEMS", ["ITEMS", "아이템", "アイテム", "ITEMS", "OBJETOS", "OBJETS", "आइटम", "ITEM", "OGGETTI", "ITENS",
                     "ПРЕДМЕТЫ", "ไอเทม", "EŞYALAR", "VẬT PHẨM", "道具", "道具"]),
    ("LABEL_BEST", ["BEST", "최고", "ベスト", "REKORD", "MEJOR", "RECORD", "सर्वोच्च", "TERBAIK", "RECORD",
                    "RECORDE", "РЕКОРД", "สูงสุด", "EN İYİ", "CAO NHẤT", "最高", "最高"]),
]

_WORD_ROWS += [
    # the consent scene and the withdrawal popup
    ("LABEL_AGREE", ["AGREE", "동의", "同意する", "ZUSTIMMEN", "ACEPTAR", "ACCEPTER", "सहमत हूँ", "SETUJU",
                     "ACCETTO", "ACEITAR", "ПРИНЯТЬ", "ยอมรับ", "KABUL ET", "ĐỒNG Ý", "同意", "同意"]),
    ("LABEL_DISAGREE", ["DISAGREE", "동의 안 함", "同意しない", "ABLEHNEN", "RECHAZAR", "REFUSER", "असहमत",
                        "TIDAK SETUJU", "RIFIUTO", "RECUSAR", "ОТКАЗАТЬСЯ", "ไม่ยอมรับ", "REDDET", "KHÔNG ĐỒNG Ý",
                        "不同意", "不同意"]),
    ("LABEL_PRIVACY_TITLE", ["Your privacy", "개인정보 보호", "プライバシーについて", "Deine Privatsphäre",
                             "Tu privacidad", "Votre vie privée", "आपकी गोपनीयता", "Privasi Anda", "La tua privacy",
                             "Sua privacidade", "Ваша конфиденциальность", "ความเป็นส่วนตัวของคุณ", "Gizliliğiniz",
                             "Quyền riêng tư của bạn", "您的隐私", "您的隱私"]),
    ("LABEL_PRIVACY_TEXT", [
        "We and our partners use your device's advertising identifier and similar data to show "
        "personalised ads and to measure and improve the game. Tap Agree to allow this. You can "
        "change your choice at any time in Options.",
        "당사와 파트너는 맞춤형 광고를 표시하고 게임을 측정하고 개선하기 위해 기기의 광고 식별자와 유사한 "
        "데이터를 사용합니다. 허용하려면 '동의'를 누르세요. 선택은 언제든지 '설정'에서 바꿀 수 있습니다.",
        "当社とパートナーは、パーソナライズされた広告の表示と、ゲームの測定・改善のために、端末の広告IDおよび"
        "類似のデータを使用します。許可する場合は「同意する」をタップしてください。選択はいつでも「設定」で変更できます。",
        "Wir und unsere Partner nutzen die Werbe-ID deines Geräts und ähnliche Daten, um personalisierte "
        "Werbung zu zeigen und das Spiel zu messen und zu verbessern. Tippe auf „Zustimmen“, um dies zu "
        "erlauben. Du kannst deine Wahl jederzeit unter „Optionen“ ändern.",
        "Nosotros y nuestros socios usamos el identificador de publicidad de tu dispositivo y datos similares "
        "para mostrar anuncios personalizados y para medir y mejorar el juego. Toca Aceptar para permitirlo. "
        "Puedes cambiar tu elección en cualquier momento en Opciones.",
        "Nos partenaires et nous utilisons l'identifiant publicitaire de votre appareil et des données "
        "similaires pour afficher des publicités personnalisées et pour mesurer et améliorer le jeu. Touchez "
        "Accepter pour l'autoriser. Vous pouvez modifier votre choix à tout moment dans Options.",
        "हम और हमारे साझेदार आपके डिवाइस के विज्ञापन पहचानकर्ता और मिलते-जुलते डेटा का उपयोग वैयक्तिकृत "
        "विज्ञापन दिखाने और गेम को मापने व बेहतर बनाने के लिए करते हैं। अनुमति देने के लिए 'सहमत हूँ' पर टैप "
        "करें। आप अपनी पसंद कभी भी 'सेटिंग्स' में बदल सकते हैं।",
        "Kami dan mitra kami menggunakan ID iklan perangkat Anda dan data serupa untuk menampilkan iklan "
        "yang dipersonalisasi serta untuk mengukur dan meningkatkan game. Ketuk Setuju untuk mengizinkannya. "
        "Anda dapat mengubah pilihan kapan saja di Pengaturan.",
        "Noi e i nostri partner usiamo l'identificatore pubblicitario del tuo dispositivo e dati simili per "
        "mostrare annunci personalizzati e per misurare e migliorare il gioco. Tocca Accetto per consentirlo. "
        "Puoi cambiare la tua scelta in qualsiasi momento in Opzioni.",
        "Nós e nossos parceiros usamos o identificador de publicidade do seu dispositivo e dados semelhantes "
        "para exibir anúncios personalizados e para medir e melhorar o jogo. Toque em Aceitar para permitir. "
        "Você pode mudar sua escolha a qualquer momento em Opções.",
        "Мы и наши партнёры используем рекламный идентификатор вашего устройства и похожие данные, чтобы "
        "показывать персонализированную рекламу, а также оценивать и улучшать игру. Нажмите «Принять», чтобы "
        "разрешить это. Изменить выбор можно в любой момент в разделе «Настройки».",
        "เราและพาร์ทเนอร์ใช้ตัวระบุโฆษณาของอุปกรณ์คุณและข้อมูลที่คล้ายกัน เพื่อแสดงโฆษณาที่ปรับให้เหมาะกับคุณ "
        "รวมถึงวัดผลและปรับปรุงเกม แตะ ยอมรับ เพื่ออนุญาต คุณเปลี่ยนตัวเลือกได้ทุกเมื่อใน ตั้งค่า",
        "Biz ve iş ortaklarımız, kişiselleştirilmiş reklamlar göstermek ve oyunu ölçüp geliştirmek için "
        "cihazınızın reklam kimliğini ve benzer verileri kullanırız. Buna izin vermek için Kabul Et'e dokunun. "
        "Seçiminizi istediğiniz zaman Ayarlar'dan değiştirebilirsiniz.",
        "Chúng tôi và các đối tác sử dụng mã nhận dạng quảng cáo của thiết bị và dữ liệu tương tự để hiển thị "
        "quảng cáo được cá nhân hóa, cũng như để đo lường và cải thiện trò chơi. Nhấn Đồng ý để cho phép. "
        "Bạn có thể thay đổi lựa chọn bất cứ lúc nào trong Cài đặt.",
        "我们和我们的合作伙伴会使用您设备的广告标识符及类似数据，来展示个性化广告，并衡量和改进游戏。"
        "点按“同意”即表示允许。您可以随时在“设置”中更改您的选择。",
        "我們和我們的合作夥伴會使用您裝置的廣告識別碼及類似資料，來顯示個人化廣告，並衡量和改善遊戲。"
        "輕觸「同意」即表示允許。您可以隨時在「設定」中變更您的選擇。",
    ]),
    ("LABEL_WITHDRAW_TITLE", ["Withdraw consent?", "동의를 철회할까요?", "同意を取り消しますか？",
                              "Einwilligung widerrufen?", "¿Retirar el consentimiento?",
                              "Retirer votre consentement" + NBSP + "?", "सहमति वापस लें?", "Tarik persetujuan?",
                              "Revocare il consenso?", "Retirar o consentimento?", "Отозвать согласие?",
                              "ถอนความยินยอมหรือไม่?", "Onay geri çekilsin mi?", "Rút lại sự đồng ý?", "撤回同意？",
                              "撤回同意？"]),
    ("LABEL_WITHDRAW_TEXT", [
        "If you withdraw your consent, the game will close. The next time you start it, you will "
        "be asked again. Do you want to withdraw your consent now?",
        "동의를 철회하면 게임이 종료됩니다. 다음에 게임을 시작할 때 다시 묻습니다. 지금 동의를 철회할까요?",
        "同意を取り消すと、ゲームは終了します。次回の起動時に、もう一度確認します。今すぐ同意を取り消しますか？",
        "Wenn du deine Einwilligung widerrufst, wird das Spiel geschlossen. Beim nächsten Start wirst du "
        "erneut gefragt. Möchtest du deine Einwilligung jetzt widerrufen?",
        "Si retiras tu consentimiento, el juego se cerrará. La próxima vez que lo abras, se te volverá a "
        "preguntar. ¿Quieres retirar tu consentimiento ahora?",
        "Si vous retirez votre consentement, le jeu se fermera. Au prochain lancement, la question vous sera "
        "reposée. Voulez-vous retirer votre consentement maintenant" + NBSP + "?",
        "सहमति वापस लेने पर गेम बंद हो जाएगा। अगली बार गेम शुरू करने पर आपसे फिर पूछा जाएगा। क्या आप अभी "
        "अपनी सहमति वापस लेना चाहते हैं?",
        "Jika Anda menarik persetujuan, game akan ditutup. Saat Anda memulainya lagi, Anda akan ditanya "
        "kembali. Tarik persetujuan sekarang?",
        "Se revochi il consenso, il gioco si chiuderà. Alla prossima apertura ti verrà chiesto di nuovo. "
        "Vuoi revocare il consenso adesso?",
        "Se você retirar seu consentimento, o jogo será fechado. Na próxima vez que abri-lo, você será "
        "perguntado novamente. Deseja retirar seu consentimento agora?",
        "Если вы отзовёте согласие, игра закроется. При следующем запуске вас спросят снова. Отозвать "
        "согласие сейчас?",
        "หากคุณถอนความยินยอม เกมจะปิดลง และจะถามคุณอีกครั้งเมื่อเริ่มเกมครั้งถัดไป ต้องการถอนความยินยอมตอนนี้หรือไม่?",
        "Onayınızı geri çekerseniz oyun kapanır. Oyunu bir sonraki açışınızda size yeniden sorulur. "
        "Onayınızı şimdi geri çekmek istiyor musunuz?",
        "Nếu bạn rút lại sự đồng ý, trò chơi sẽ đóng. Lần tới khi bạn mở trò chơi, bạn sẽ được hỏi lại. "
        "Bạn có muốn rút lại sự đồng ý ngay bây giờ không?",
        "如果撤回同意，游戏将会关闭。下次启动时会再次询问您。现在要撤回同意吗？",
        "如果撤回同意，遊戲將會關閉。下次啟動時會再次詢問您。現在要撤回同意嗎？",
    ]),
    ("LABEL_LEARN_MORE", ["Learn more \u203a", "자세히 보기 \u203a", "詳しく見る \u203a", "Mehr erfahren \u203a",
                          "Más información \u203a", "En savoir plus \u203a", "और जानें \u203a",
                          "Selengkapnya \u203a", "Scopri di più \u203a", "Saiba mais \u203a", "Подробнее \u203a",
                          "ดูเพิ่มเติม \u203a", "Daha fazla bilgi \u203a", "Tìm hiểu thêm \u203a", "了解详情 \u203a",
                          "了解詳情 \u203a"]),
]

WORD_KEYS = [k for k, _ in _WORD_ROWS]
WORDS = {}
for _key, _texts in _WORD_ROWS:
    if len(_texts) != len(_ROW):
        raise SystemExit("%s: %d words for %d languages" % (_key, len(_texts), len(_ROW)))
    WORDS[_key] = dict(zip(_ROW, _texts))

# Pango language tags of the text codes (the Han forms differ by region).
TEXT_PANGO_LANG = {c: PANGO_LANG[TEXT_TO_GUIDE[c]] for c in TEXT_CODES}
