// 31 locals made by an eval at the top level of a function frame: the
// eval's frame shares its caller's variables and must grow them in place.
function makeLocals()
{
   eval("%v0=1;%v1=1;%v2=1;%v3=1;%v4=1;%v5=1;%v6=1;%v7=1;%v8=1;%v9=1;%v10=1;%v11=1;%v12=1;%v13=1;%v14=1;%v15=1;%v16=1;%v17=1;%v18=1;%v19=1;%v20=1;%v21=1;%v22=1;%v23=1;%v24=1;%v25=1;%v26=1;%v27=1;%v28=1;%v29=1;%v30=1;");
   echo(%v0 + %v30);
}
makeLocals();
